-- One row per closed document (ticket or delivery note of a department and business date) for
-- the covers-by-hour listings: its room, discount and covers (the same on every line), its
-- amounts before discount and their food and drink parts, and the whole hour of its earliest
-- line (a TIME on PostgreSQL, "hh:mm:ss" text on SQLite: both read the same two digits).
CREATE VIEW Hora AS
SELECT Departamento, FechaHotel, N_Tiquet, Albaran,
       MAX(Habitacion) AS Habitacion, MAX(Dto) AS Dto, MAX(Comensales) AS Comensales,
       SUM(MiTotal) AS SumaDeMiTotal, SUM(MiComida) AS SumaDeMiComida,
       SUM(MiBebida) AS SumaDeMiBebida,
       CAST(substr(CAST(MIN(Hora) AS VARCHAR(12)), 1, 2) AS INTEGER) AS Hora
FROM Base_Esta
GROUP BY Departamento, FechaHotel, N_Tiquet, Albaran;
