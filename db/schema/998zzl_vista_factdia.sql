-- One row per closed document (ticket or delivery note of a department and business date)
-- with its first payment slot, for the daily crosstab by payment method. The slots are the
-- same on every line of a document.
CREATE VIEW FactDia AS
SELECT Departamento, FechaHotel, N_Tiquet, Albaran, MAX(Fp0) AS Fp0, MAX(Imp0) AS Imp0
FROM TiraZ
GROUP BY Departamento, FechaHotel, N_Tiquet, Albaran;
