-- The open-tables list groups a department's lines by table every few seconds on every terminal
-- and after every booking: an index that holds every column it reads spares the table itself.
CREATE INDEX IX_TiraAbierta_Lista ON TiraAbierta (Departamento, nMesaOrden, Mesa, Edo, Moneda,
    Comensales);
