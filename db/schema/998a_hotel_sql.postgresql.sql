-- A line posted on its own carries its units, which need not be whole; the replay's mark is
-- never unknown.
ALTER TABLE OperacionesCargosFront ALTER COLUMN Cantidad TYPE NUMERIC(19,4);
UPDATE OperacionesCargosFront SET Procesado = 0 WHERE Procesado IS NULL;
ALTER TABLE OperacionesCargosFront ALTER COLUMN Procesado SET NOT NULL;
