-- Each waiter's lines of a department, for the closing by waiter.
CREATE INDEX IX_Tira_Camarero ON Tira (Departamento, Camarero);
