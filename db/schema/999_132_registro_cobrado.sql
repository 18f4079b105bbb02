-- The ticket register's documents with what was charged: "Cobrado" is the gross of the
-- document's payment slots as the charge stored them (the slot marked as the tips' left out),
-- so a document with a club or percentage discount is listed at what it was paid.
DROP VIEW IF EXISTS ListFac;
CREATE VIEW ListFac AS
SELECT p.Departamento, p.FechaHotel, p.N_Tiquet, p.Albaran, p.SerieTicket, p.Habitacion,
       p.Comensales, p.Dto, p.Tips, p.Fk_IdCliente, p.Z,
       p.Fp0, p.Fp1, p.Fp2, p.Fp3, p.Fp4,
       p.Imp0Iva, p.Imp1Iva, p.Imp2Iva, p.Imp3Iva, p.Imp4Iva,
       g.Base AS "Base Imp",
       g.Base * (1 - COALESCE(p.Dto, 0) / 100.0)
           / CASE WHEN d.IdCodIVA = 1 THEN 1 + COALESCE(d.IVA, 0) / 100.0 ELSE 1 END
           AS "Total Fra",
       g.Base * (1 - COALESCE(p.Dto, 0) / 100.0)
           * CASE WHEN d.IdCodIVA = 1 THEN 1 ELSE 1 + COALESCE(d.IVA, 0) / 100.0 END
           AS TotalFraIva,
       d.Descripcion,
       CASE WHEN p.FpTips = 0 THEN 0 ELSE COALESCE(p.Imp0Iva, 0) END
           + CASE WHEN p.FpTips = 1 THEN 0 ELSE COALESCE(p.Imp1Iva, 0) END
           + CASE WHEN p.FpTips = 2 THEN 0 ELSE COALESCE(p.Imp2Iva, 0) END
           + CASE WHEN p.FpTips = 3 THEN 0 ELSE COALESCE(p.Imp3Iva, 0) END
           + CASE WHEN p.FpTips = 4 THEN 0 ELSE COALESCE(p.Imp4Iva, 0) END AS Cobrado
FROM (SELECT MIN(ID) AS Primera, SUM(Unidades * Importe) AS Base
      FROM TiraZ
      GROUP BY Departamento, SerieTicket, N_Tiquet, Albaran, FechaHotel) g
INNER JOIN TiraZ p ON p.ID = g.Primera
LEFT JOIN Departamentos d ON d.IdDepartamento = p.Departamento;
