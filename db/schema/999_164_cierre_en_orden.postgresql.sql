-- The closing's reads can come from the index that finds their lines in the order they walk
-- them, so that the planner need not sort the day: the selection of an X or a Z (a department's
-- lines by document), and a Z's lines in the history by ID (its summary records and exports).
-- Each index still finds what the one it replaces found. SQLite needs neither: its indexes end
-- in the rowid (the ID), and it walks a department's documents by IX_Tira_Documento.
DROP INDEX IX_Tira_Tiquet;
CREATE INDEX IX_Tira_Tiquet ON Tira (Departamento, N_Tiquet, Albaran, (COALESCE(SerieTicket, '')),
    Secuencia, ID);
DROP INDEX IX_TiraZ_Z;
CREATE INDEX IX_TiraZ_Z ON TiraZ (Departamento, Z, ID);
