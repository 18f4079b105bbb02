-- What a divided table's part kept of the split besides: its share of the table's discount, which
-- its bill shows, and its food, drink and other net of VAT, which add up to its base. The parts'
-- discounts then add up to the table's, and their net postings to the table's, kind by kind.
ALTER TABLE TiraAbierta ADD COLUMN DescuentoParte NUMERIC(19,4);
ALTER TABLE TiraAbierta ADD COLUMN ComidaNetoParte NUMERIC(19,4);
ALTER TABLE TiraAbierta ADD COLUMN BebidaNetoParte NUMERIC(19,4);
ALTER TABLE TiraAbierta ADD COLUMN OtrosNetoParte NUMERIC(19,4);
ALTER TABLE Tira ADD COLUMN DescuentoParte NUMERIC(19,4);
ALTER TABLE Tira ADD COLUMN ComidaNetoParte NUMERIC(19,4);
ALTER TABLE Tira ADD COLUMN BebidaNetoParte NUMERIC(19,4);
ALTER TABLE Tira ADD COLUMN OtrosNetoParte NUMERIC(19,4);
ALTER TABLE TiraZ ADD COLUMN DescuentoParte NUMERIC(19,4);
ALTER TABLE TiraZ ADD COLUMN ComidaNetoParte NUMERIC(19,4);
ALTER TABLE TiraZ ADD COLUMN BebidaNetoParte NUMERIC(19,4);
ALTER TABLE TiraZ ADD COLUMN OtrosNetoParte NUMERIC(19,4);

-- A line marked DtoLineaCobrado holds in DtoLinea what its ticket charged for it, whatever
-- discount the ticket took: a club amount of a discount kind without a percentage stores it too,
-- where the lines charged so before keep the kind's own value a line (unmarked, read as before).
ALTER TABLE TiraAbierta ADD COLUMN DtoLineaCobrado INTEGER;
ALTER TABLE Tira ADD COLUMN DtoLineaCobrado INTEGER;
ALTER TABLE TiraZ ADD COLUMN DtoLineaCobrado INTEGER;

-- The open lines' views list the table's columns as they were when made: made again, so that
-- they carry the parts' shares and the mark too.
DROP VIEW IF EXISTS cTiraAbiertaAgrupado;
DROP VIEW IF EXISTS cTiraAbiertaGrupo;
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
       Productos.Impresora6 AS Impresora6,
       Productos.Impresora7 AS Impresora7
FROM TiraAbierta
LEFT JOIN Productos
       ON Productos.IdCategoria = TiraAbierta.Categoria
      AND Productos.IdProducto = TiraAbierta.Codigo;

CREATE VIEW cTiraAbiertaGrupo AS
SELECT c.ID, c.Departamento, c.Mesa, c.Secuencia, c.Unidades, c.lImpreso,
       MIN(c.ID) OVER (PARTITION BY c.Departamento, c.Mesa, c.Categoria, c.Codigo, c."Desc",
                       c.Desc2, c.Atributo, c.Nombre, c.Persona, c.Orden, c.EsMensaje,
                       c.lImpreso, c.ImprimeCocina, c.EnviaPredCocina, c.Impresora1,
                       c.Impresora2, c.Impresora3, c.Impresora4, c.Impresora5, c.Impresora6,
                       c.Impresora7,
                       CASE WHEN c.EsMensaje <> 0 THEN c.ID_Origen END) AS IdGrupo
FROM cTiraAbierta c;

CREATE VIEW cTiraAbiertaAgrupado AS
SELECT MIN(c.ID) AS ID, c.Departamento, c.Mesa, MIN(c.Secuencia) AS Secuencia,
       c.Categoria, c.Categoria AS IdCategoria, c.Codigo, c."Desc", c.Desc2, c.Atributo,
       c.Nombre, c.Persona, c.Orden, c.EsMensaje, c.lImpreso, c.ImprimeCocina,
       c.EnviaPredCocina, c.Impresora1, c.Impresora2, c.Impresora3, c.Impresora4,
       c.Impresora5, c.Impresora6, c.Impresora7,
       CASE WHEN c.EsMensaje <> 0 THEN c.ID_Origen END AS ID_Origen,
       SUM(c.Unidades) AS Unidades, COUNT(*) AS Lineas
FROM cTiraAbierta c
GROUP BY c.Departamento, c.Mesa, c.Categoria, c.Codigo, c."Desc", c.Desc2, c.Atributo,
         c.Nombre, c.Persona, c.Orden, c.EsMensaje, c.lImpreso, c.ImprimeCocina,
         c.EnviaPredCocina, c.Impresora1, c.Impresora2, c.Impresora3, c.Impresora4,
         c.Impresora5, c.Impresora6, c.Impresora7,
         CASE WHEN c.EsMensaje <> 0 THEN c.ID_Origen END;
