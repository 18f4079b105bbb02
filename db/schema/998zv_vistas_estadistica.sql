-- The statistics views every listing reads: one row per closed line (Base_Esta, over TiraZ; the
-- day's lines not yet closed by a Z in Base_Esta_Dia, over Tira), with the line's product and
-- family when they still exist, and its amount and its food, drink and other shares:
-- MiTotal = Unidades x Importe; the share is whole for Tipo 0 (food), 1 (drink) and 3 (other),
-- the stored percentage over 100 for a mixed product (Tipo 2), and 0 for any other Tipo or a
-- line whose product is gone. A mixed product without its percentage gives Null (no share).
-- Tarifa as text on both engines (the listings filter it by letter).
DROP VIEW Base_Esta;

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
                  ELSE 0 END AS MiOtros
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
                  ELSE 0 END AS MiOtros
FROM Tira t
LEFT JOIN Productos p ON p.IdCategoria = t.Categoria AND p.IdProducto = t.Codigo
LEFT JOIN Categorias c ON c.IdCategoria = t.Categoria;

-- The closed lines of the discounted documents: a percentage, a club or a staff discount.
-- Every line of a document carries its document's discounts, so the lines are picked by their
-- own. A missing number or discount reads 0 (a delivery note has ticket 0, a ticket delivery note 0).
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
