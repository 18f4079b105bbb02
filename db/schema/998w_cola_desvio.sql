-- A queued posting keeps the diversion of its payment method (the hotel in Codigohot, and
-- whether that hotel is reached through the external-server postings), so that its replay
-- goes where the charge was meant to go.
ALTER TABLE OperacionesCargosFront ADD COLUMN DesvioServerPMS SMALLINT DEFAULT 0;
-- The replay reads the pending rows of a date.
CREATE INDEX IX_OperacionesCargosFront_Pendientes ON OperacionesCargosFront (Procesado, ProcesarSQL, Fecha);
