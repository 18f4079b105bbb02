-- The ticket register's documents: one row per closed ticket or delivery note (a department's
-- series, number, delivery note and business date), its values from its first line (the
-- lowest ID), its amounts summed over its lines. "Total Fra" is the amount less the
-- document's discount, net of VAT where the department's prices include it; TotalFraIva the
-- same with VAT.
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
       d.Descripcion
FROM (SELECT MIN(ID) AS Primera, SUM(Unidades * Importe) AS Base
      FROM TiraZ
      GROUP BY Departamento, SerieTicket, N_Tiquet, Albaran, FechaHotel) g
INNER JOIN TiraZ p ON p.ID = g.Primera
LEFT JOIN Departamentos d ON d.IdDepartamento = p.Departamento;

-- Currency codes for the windows' currency lists.
CREATE TABLE Moneda (
    Sigla VARCHAR(10) NOT NULL PRIMARY KEY,
    Descripcion VARCHAR(50)
);
