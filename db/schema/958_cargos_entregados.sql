-- Every close looks up, by table, the postings a rolled-back close delivered: they are few, and
-- the log keeps every posting the site ever made.
CREATE INDEX IX_OperacionesCargosFront_Entregados ON OperacionesCargosFront (Dpto, Mesa)
    WHERE Entregado = 1;
