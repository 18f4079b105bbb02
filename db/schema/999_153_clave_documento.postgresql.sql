-- A cancelled or modified document's postings are keyed by the whole document: "#", its kind,
-- department, series and number, longer than a table's code.
ALTER TABLE OperacionesCargosFront ALTER COLUMN Mesa TYPE VARCHAR(60);
ALTER TABLE ApuntesEnVuelo ALTER COLUMN Mesa TYPE VARCHAR(60);
