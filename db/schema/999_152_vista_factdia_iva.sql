-- The daily crosstab by payment method reads the first slot as charged, with its VAT, where the
-- document stored it (Null on an older document, whose net the listing still takes).
DROP VIEW FactDia;
CREATE VIEW FactDia AS
SELECT Departamento, FechaHotel, N_Tiquet, Albaran, MAX(Fp0) AS Fp0, MAX(Imp0) AS Imp0,
       MAX(Imp0Iva) AS Imp0Iva
FROM TiraZ
GROUP BY Departamento, FechaHotel, N_Tiquet, Albaran;
