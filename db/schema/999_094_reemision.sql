-- A delivery note of the history is looked up by its department and number.
CREATE INDEX IX_TiraZ_Albaran ON TiraZ (Departamento, Albaran);
