-- The statistics views read each line's amount as the charge took it on a ticket charged less
-- a club amount alone too, as on one less a percentage, and a line marked DtoLineaCobrado (its
-- share stored, whatever the discount) as charged; a club amount of a discount kind charged
-- before the mark keeps the kind's own value a line, which MiCobrado does not read: the listings
-- then take the percentage, if any, off the line as they sum it. Everything else stands as the
-- statistics views of this release's earlier file.
DROP VIEW Base_Invi;
DROP VIEW Hora;
DROP VIEW Base_Dtos_Seg;
DROP VIEW Base_Dtos;
DROP VIEW Base_Esta;
DROP VIEW Base_Esta_Dia;

CREATE VIEW Base_Esta AS
SELECT t.ID, t.Departamento, t.Mesa, t.Secuencia, t.Comensales, t.Categoria AS categoria,
       t.Codigo AS codigo, t.Descripcion, t."Desc", t.N_Tiquet, t.Albaran, t.SerieTicket,
       t.Camarero, t.Unidades, t.Importe, t.Dto, t.DtoClub, t.DtoPersonal, t.Fecha, t.Hora,
       t.FechaHotel, t.Z, t.Turno, t.Habitacion, t.Nombre, t.FormadePago,
       CAST(t.Tarifa AS VARCHAR(5)) AS Tarifa, t.IDKuz, t.Imp0Iva, t.Imp1Iva, t.Imp2Iva,
       t.Imp3Iva, t.Imp4Iva, t.ID_OrigenVenta, t.ID_SegmentoVenta, p.Tipo,
       p.Descripcion AS DescripcionProducto, c.Descripcion AS Familia,
       CAST(t.Unidades AS NUMERIC(19,4)) * t.Importe AS MiTotal,
       CAST(t.Unidades AS NUMERIC(19,4)) * t.Importe
           * CASE WHEN p.Tipo = 0 THEN 1
                  WHEN p.Tipo = 2 THEN CAST(p.Por_Comida AS NUMERIC(19,4)) / 100
                  ELSE 0 END AS MiComida,
       CAST(t.Unidades AS NUMERIC(19,4)) * t.Importe
           * CASE WHEN p.Tipo = 1 THEN 1
                  WHEN p.Tipo = 2 THEN CAST(p.Por_Bebida AS NUMERIC(19,4)) / 100
                  ELSE 0 END AS MiBebida,
       CAST(t.Unidades AS NUMERIC(19,4)) * t.Importe
           * CASE WHEN p.Tipo = 3 THEN 1
                  WHEN p.Tipo = 2 THEN CAST(p.Por_Otros AS NUMERIC(19,4)) / 100
                  ELSE 0 END AS MiOtros,
       c.Orden, p.PrecioCoste, t.CatCombinado, t.CodCombinado, t.DescCombinado,
       COALESCE(t.ImporteCombinado, 0) AS ImporteCombinado, t.Moneda, t.Fp0, t.Fp1, t.Fp2,
       t.Fp3, t.Fp4, t.Imp0, t.Imp1, t.Imp2, t.Imp3, t.Imp4, t.Tips,
       CAST(t.TipoCargo AS VARCHAR(5)) AS TipoCargo, t.AllInc, t.Hab0, t.Nom0, t.Fk_IdCliente,
       t.TicketInvitacion,
       t.DtoLinea, t.NoAplicaDto,
       CASE WHEN COALESCE(t.DtoLineaCobrado, 0) = 0 AND COALESCE(t.Dto, 0) = 0
                 AND (COALESCE(t.DtoClub, 0) = 0 OR COALESCE(t.Fk_CodDescuento, 0) <> 0)
                 THEN NULL
            WHEN t.NoAplicaDto <> 0 THEN CAST(t.Unidades AS NUMERIC(19,4)) * t.Importe
            WHEN CAST(t.Unidades AS NUMERIC(19,4)) * t.Importe < 0 THEN -ABS(t.DtoLinea)
            ELSE ABS(t.DtoLinea) END AS MiCobrado,
       CASE WHEN COALESCE(t.DtoLineaCobrado, 0) = 0 AND COALESCE(t.Dto, 0) = 0
                 AND (COALESCE(t.DtoClub, 0) = 0 OR COALESCE(t.Fk_CodDescuento, 0) <> 0)
                 THEN NULL
            WHEN t.NoAplicaDto <> 0 THEN CAST(t.Unidades AS NUMERIC(19,4)) * t.Importe
            WHEN CAST(t.Unidades AS NUMERIC(19,4)) * t.Importe < 0 THEN -ABS(t.DtoLinea)
            ELSE ABS(t.DtoLinea) END
           * CASE WHEN p.Tipo = 0 THEN 1
                  WHEN p.Tipo = 2 THEN CAST(p.Por_Comida AS NUMERIC(19,4)) / 100
                  ELSE 0 END AS MiComidaCobrada,
       CASE WHEN COALESCE(t.DtoLineaCobrado, 0) = 0 AND COALESCE(t.Dto, 0) = 0
                 AND (COALESCE(t.DtoClub, 0) = 0 OR COALESCE(t.Fk_CodDescuento, 0) <> 0)
                 THEN NULL
            WHEN t.NoAplicaDto <> 0 THEN CAST(t.Unidades AS NUMERIC(19,4)) * t.Importe
            WHEN CAST(t.Unidades AS NUMERIC(19,4)) * t.Importe < 0 THEN -ABS(t.DtoLinea)
            ELSE ABS(t.DtoLinea) END
           * CASE WHEN p.Tipo = 1 THEN 1
                  WHEN p.Tipo = 2 THEN CAST(p.Por_Bebida AS NUMERIC(19,4)) / 100
                  ELSE 0 END AS MiBebidaCobrada,
       CASE WHEN COALESCE(t.DtoLineaCobrado, 0) = 0 AND COALESCE(t.Dto, 0) = 0
                 AND (COALESCE(t.DtoClub, 0) = 0 OR COALESCE(t.Fk_CodDescuento, 0) <> 0)
                 THEN NULL
            WHEN t.NoAplicaDto <> 0 THEN CAST(t.Unidades AS NUMERIC(19,4)) * t.Importe
            WHEN CAST(t.Unidades AS NUMERIC(19,4)) * t.Importe < 0 THEN -ABS(t.DtoLinea)
            ELSE ABS(t.DtoLinea) END
           * CASE WHEN p.Tipo = 3 THEN 1
                  WHEN p.Tipo = 2 THEN CAST(p.Por_Otros AS NUMERIC(19,4)) / 100
                  ELSE 0 END AS MiOtrosCobrado,
       CASE WHEN t.ComidaParte IS NULL OR COALESCE(t.Dto, 0) <> 0 THEN NULL
            ELSE CAST(t.Unidades AS NUMERIC(19,4))
                * (t.ComidaParte + COALESCE(t.BebidaParte, 0) + COALESCE(t.OtrosParte, 0))
            END AS MiCobradoIva,
       CASE WHEN COALESCE(CAST(t.Tarifa AS VARCHAR(5)), '') IN ('M', 'T')
            THEN CAST(0 AS NUMERIC(19,4)) ELSE t.Importe END AS MiPrecio,
       CASE WHEN CAST(t.Tarifa AS VARCHAR(5)) = 'M'
            THEN t.Importe ELSE CAST(0 AS NUMERIC(19,4)) END AS MiPrecio1,
       CASE WHEN CAST(t.Tarifa AS VARCHAR(5)) = 'T'
            THEN t.Importe ELSE CAST(0 AS NUMERIC(19,4)) END AS MiPrecio2
FROM TiraZ t
LEFT JOIN Productos p ON p.IdCategoria = t.Categoria AND p.IdProducto = t.Codigo
LEFT JOIN Categorias c ON c.IdCategoria = t.Categoria;

-- The day's lines carry no business date or Z until the Z closes them: their calendar date
-- stands for the business date, and the description is the product's.
CREATE VIEW Base_Esta_Dia AS
SELECT t.ID, t.Departamento, t.Mesa, t.Secuencia, t.Comensales, t.Categoria AS categoria,
       t.Codigo AS codigo, p.Descripcion AS Descripcion, t."Desc", t.N_Tiquet, t.Albaran,
       t.SerieTicket, t.Camarero, t.Unidades, t.Importe, t.Dto, t.DtoClub, t.DtoPersonal,
       t.Fecha, t.Hora, t.Fecha AS FechaHotel, CAST(NULL AS INTEGER) AS Z, t.Turno,
       t.Habitacion, t.Nombre, t.FormadePago, CAST(t.Tarifa AS VARCHAR(5)) AS Tarifa, t.IDKUZ,
       t.Imp0Iva, t.Imp1Iva, t.Imp2Iva, t.Imp3Iva, t.Imp4Iva, t.ID_OrigenVenta,
       t.ID_SegmentoVenta, p.Tipo, p.Descripcion AS DescripcionProducto,
       c.Descripcion AS Familia,
       CAST(t.Unidades AS NUMERIC(19,4)) * t.Importe AS MiTotal,
       CAST(t.Unidades AS NUMERIC(19,4)) * t.Importe
           * CASE WHEN p.Tipo = 0 THEN 1
                  WHEN p.Tipo = 2 THEN CAST(p.Por_Comida AS NUMERIC(19,4)) / 100
                  ELSE 0 END AS MiComida,
       CAST(t.Unidades AS NUMERIC(19,4)) * t.Importe
           * CASE WHEN p.Tipo = 1 THEN 1
                  WHEN p.Tipo = 2 THEN CAST(p.Por_Bebida AS NUMERIC(19,4)) / 100
                  ELSE 0 END AS MiBebida,
       CAST(t.Unidades AS NUMERIC(19,4)) * t.Importe
           * CASE WHEN p.Tipo = 3 THEN 1
                  WHEN p.Tipo = 2 THEN CAST(p.Por_Otros AS NUMERIC(19,4)) / 100
                  ELSE 0 END AS MiOtros,
       c.Orden, p.PrecioCoste, t.CatCombinado, t.CodCombinado, t.DescCombinado,
       COALESCE(t.ImporteCombinado, 0) AS ImporteCombinado, t.Moneda, t.Fp0, t.Fp1, t.Fp2,
       t.Fp3, t.Fp4, t.Imp0, t.Imp1, t.Imp2, t.Imp3, t.Imp4, t.Tips,
       CAST(t.TipoCargo AS VARCHAR(5)) AS TipoCargo, t.AllInc, t.Hab0, t.Nom0, t.Fk_IdCliente,
       t.TicketInvitacion,
       t.DtoLinea, t.NoAplicaDto,
       CASE WHEN COALESCE(t.DtoLineaCobrado, 0) = 0 AND COALESCE(t.Dto, 0) = 0
                 AND (COALESCE(t.DtoClub, 0) = 0 OR COALESCE(t.Fk_CodDescuento, 0) <> 0)
                 THEN NULL
            WHEN t.NoAplicaDto <> 0 THEN CAST(t.Unidades AS NUMERIC(19,4)) * t.Importe
            WHEN CAST(t.Unidades AS NUMERIC(19,4)) * t.Importe < 0 THEN -ABS(t.DtoLinea)
            ELSE ABS(t.DtoLinea) END AS MiCobrado,
       CASE WHEN COALESCE(t.DtoLineaCobrado, 0) = 0 AND COALESCE(t.Dto, 0) = 0
                 AND (COALESCE(t.DtoClub, 0) = 0 OR COALESCE(t.Fk_CodDescuento, 0) <> 0)
                 THEN NULL
            WHEN t.NoAplicaDto <> 0 THEN CAST(t.Unidades AS NUMERIC(19,4)) * t.Importe
            WHEN CAST(t.Unidades AS NUMERIC(19,4)) * t.Importe < 0 THEN -ABS(t.DtoLinea)
            ELSE ABS(t.DtoLinea) END
           * CASE WHEN p.Tipo = 0 THEN 1
                  WHEN p.Tipo = 2 THEN CAST(p.Por_Comida AS NUMERIC(19,4)) / 100
                  ELSE 0 END AS MiComidaCobrada,
       CASE WHEN COALESCE(t.DtoLineaCobrado, 0) = 0 AND COALESCE(t.Dto, 0) = 0
                 AND (COALESCE(t.DtoClub, 0) = 0 OR COALESCE(t.Fk_CodDescuento, 0) <> 0)
                 THEN NULL
            WHEN t.NoAplicaDto <> 0 THEN CAST(t.Unidades AS NUMERIC(19,4)) * t.Importe
            WHEN CAST(t.Unidades AS NUMERIC(19,4)) * t.Importe < 0 THEN -ABS(t.DtoLinea)
            ELSE ABS(t.DtoLinea) END
           * CASE WHEN p.Tipo = 1 THEN 1
                  WHEN p.Tipo = 2 THEN CAST(p.Por_Bebida AS NUMERIC(19,4)) / 100
                  ELSE 0 END AS MiBebidaCobrada,
       CASE WHEN COALESCE(t.DtoLineaCobrado, 0) = 0 AND COALESCE(t.Dto, 0) = 0
                 AND (COALESCE(t.DtoClub, 0) = 0 OR COALESCE(t.Fk_CodDescuento, 0) <> 0)
                 THEN NULL
            WHEN t.NoAplicaDto <> 0 THEN CAST(t.Unidades AS NUMERIC(19,4)) * t.Importe
            WHEN CAST(t.Unidades AS NUMERIC(19,4)) * t.Importe < 0 THEN -ABS(t.DtoLinea)
            ELSE ABS(t.DtoLinea) END
           * CASE WHEN p.Tipo = 3 THEN 1
                  WHEN p.Tipo = 2 THEN CAST(p.Por_Otros AS NUMERIC(19,4)) / 100
                  ELSE 0 END AS MiOtrosCobrado,
       CASE WHEN t.ComidaParte IS NULL OR COALESCE(t.Dto, 0) <> 0 THEN NULL
            ELSE CAST(t.Unidades AS NUMERIC(19,4))
                * (t.ComidaParte + COALESCE(t.BebidaParte, 0) + COALESCE(t.OtrosParte, 0))
            END AS MiCobradoIva,
       CASE WHEN COALESCE(CAST(t.Tarifa AS VARCHAR(5)), '') IN ('M', 'T')
            THEN CAST(0 AS NUMERIC(19,4)) ELSE t.Importe END AS MiPrecio,
       CASE WHEN CAST(t.Tarifa AS VARCHAR(5)) = 'M'
            THEN t.Importe ELSE CAST(0 AS NUMERIC(19,4)) END AS MiPrecio1,
       CASE WHEN CAST(t.Tarifa AS VARCHAR(5)) = 'T'
            THEN t.Importe ELSE CAST(0 AS NUMERIC(19,4)) END AS MiPrecio2
FROM Tira t
LEFT JOIN Productos p ON p.IdCategoria = t.Categoria AND p.IdProducto = t.Codigo
LEFT JOIN Categorias c ON c.IdCategoria = t.Categoria;

-- The closed lines of the discounted documents: a percentage, a club or a staff discount.
-- A missing number or discount reads 0.
CREATE VIEW Base_Dtos AS
SELECT ID, Departamento, FechaHotel, Fecha, Hora, Mesa, Camarero, Comensales,
       COALESCE(N_Tiquet, 0) AS N_Tiquet, COALESCE(Albaran, 0) AS Albaran, SerieTicket,
       categoria, codigo, Descripcion, Unidades, Importe, MiTotal, COALESCE(Dto, 0) AS Dto,
       COALESCE(DtoClub, 0) AS DtoClub, COALESCE(DtoPersonal, 0) AS DtoPersonal, Imp0Iva,
       Imp1Iva, Imp2Iva, Imp3Iva, Imp4Iva, ID_OrigenVenta, ID_SegmentoVenta
FROM Base_Esta
WHERE COALESCE(Dto, 0) <> 0 OR COALESCE(DtoClub, 0) <> 0 OR COALESCE(DtoPersonal, 0) <> 0;

-- One row per discounted document and sale segment, described by the segment's name (empty
-- for lines without a known segment).
CREATE VIEW Base_Dtos_Seg AS
SELECT d.Departamento, d.FechaHotel, d.N_Tiquet, d.Albaran, d.Dto, d.DtoClub, d.DtoPersonal,
       d.Imp0Iva, d.Imp1Iva, d.Imp2Iva, d.Imp3Iva, d.Imp4Iva, d.ID_SegmentoVenta,
       COALESCE(s.DESC_SEGMENTO, '') AS Descripcion, SUM(d.MiTotal) AS MiTotal,
       COUNT(*) AS Lineas
FROM Base_Dtos d
LEFT JOIN Tipos_Segmento s ON s.ID = d.ID_SegmentoVenta
GROUP BY d.Departamento, d.FechaHotel, d.N_Tiquet, d.Albaran, d.Dto, d.DtoClub, d.DtoPersonal,
       d.Imp0Iva, d.Imp1Iva, d.Imp2Iva, d.Imp3Iva, d.Imp4Iva, d.ID_SegmentoVenta,
       s.DESC_SEGMENTO;

CREATE VIEW Hora AS
SELECT Departamento, FechaHotel, N_Tiquet, Albaran,
       MAX(Habitacion) AS Habitacion, MAX(Dto) AS Dto, MAX(Comensales) AS Comensales,
       SUM(MiTotal) AS SumaDeMiTotal, SUM(MiComida) AS SumaDeMiComida,
       SUM(MiBebida) AS SumaDeMiBebida,
       CASE WHEN COUNT(MiCobrado) = COUNT(*) THEN SUM(MiCobrado) END AS SumaDeMiCobrado,
       CASE WHEN COUNT(MiCobrado) = COUNT(*) THEN SUM(MiComidaCobrada) END
           AS SumaDeMiComidaCobrada,
       CASE WHEN COUNT(MiCobrado) = COUNT(*) THEN SUM(MiBebidaCobrada) END
           AS SumaDeMiBebidaCobrada,
       CAST(substr(CAST(MIN(Hora) AS VARCHAR(12)), 1, 2) AS INTEGER) AS Hora
FROM Base_Esta
GROUP BY Departamento, FechaHotel, N_Tiquet, Albaran;

CREATE VIEW Base_Invi AS
SELECT Departamento, FechaHotel, N_Tiquet, Albaran, Dto, Unidades, MiTotal, MiComida, MiBebida,
       Hab0, Nom0, Imp0, Fp0, TicketInvitacion
FROM Base_Esta;
