-- A delivery note of the history is looked up by its department and number; the narrow copy
-- looks a ticket or a delivery note up by its number from a date on, in any department.
CREATE INDEX IX_TiraZ_Albaran ON TiraZ (Departamento, Albaran);
CREATE INDEX IX_TiraZ_NumeroFecha ON TiraZ (N_Tiquet, FechaHotel);
CREATE INDEX IX_TiraZ_AlbaranFecha ON TiraZ (Albaran, FechaHotel);
