-- The lines grid's view also carries what the kitchen send routes by: whether the product goes
-- to the kitchen, to the department's default kitchen printer, and its six printers.
DROP VIEW IF EXISTS cTiraAbierta;

CREATE VIEW cTiraAbierta AS
SELECT TiraAbierta.*,
       TiraAbierta.Categoria AS IdCategoria,
       COALESCE(NULLIF(TiraAbierta."Desc", ''), Productos.Descripcion) AS Desc2,
       ROUND(CAST(TiraAbierta.Unidades AS NUMERIC(19,6)) * TiraAbierta.Importe, 4)
           AS SumaUnidadesImporte,
       Productos.ImprimeCocina AS ImprimeCocina,
       Productos.EnviaPredCocina AS EnviaPredCocina,
       Productos.Impresora1 AS Impresora1,
       Productos.Impresora2 AS Impresora2,
       Productos.Impresora3 AS Impresora3,
       Productos.Impresora4 AS Impresora4,
       Productos.Impresora5 AS Impresora5,
       Productos.Impresora6 AS Impresora6
FROM TiraAbierta
LEFT JOIN Productos
       ON Productos.IdCategoria = TiraAbierta.Categoria
      AND Productos.IdProducto = TiraAbierta.Codigo;
