-- The lines of the open tables as the lines grid shows them: every column of the line, its
-- description (its own, or the product's when it has none) and units times price.
CREATE VIEW cTiraAbierta AS
SELECT TiraAbierta.*,
       TiraAbierta.Categoria AS IdCategoria,
       COALESCE(NULLIF(TiraAbierta."Desc", ''), Productos.Descripcion) AS Desc2,
       ROUND(CAST(TiraAbierta.Unidades AS NUMERIC(19,6)) * TiraAbierta.Importe, 4)
           AS SumaUnidadesImporte
FROM TiraAbierta
LEFT JOIN Productos
       ON Productos.IdCategoria = TiraAbierta.Categoria
      AND Productos.IdProducto = TiraAbierta.Codigo;

-- Every department, once per open table it has (once with no table), with the table's number
-- and state: a table whose lines disagree shows its pending state and highest number.
CREATE VIEW cDepartamentos AS
SELECT d.IdDepartamento AS IdDepartamento,
       d.Descripcion AS Descripcion,
       d.Moneda AS Moneda,
       t.Mesa AS Mesa,
       t.N_Tiquet AS N_Tiquet,
       t.Edo AS Edo
FROM Departamentos d
LEFT JOIN (SELECT Departamento, Mesa, MAX(N_Tiquet) AS N_Tiquet, MAX(Edo) AS Edo
           FROM TiraAbierta GROUP BY Departamento, Mesa) t
       ON t.Departamento = d.IdDepartamento;
