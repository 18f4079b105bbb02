-- The departments with their open tables: one row per (department, open table), and one row
-- with a NULL table for a department without open tables, so that counting Mesa gives 0.
CREATE VIEW cDepartamentos AS
SELECT d.IdDepartamento AS IdDepartamento,
       d.Descripcion AS Descripcion,
       d.Moneda AS Moneda,
       t.Mesa AS Mesa
FROM Departamentos d
LEFT JOIN (SELECT DISTINCT Departamento, Mesa FROM TiraAbierta) t
       ON t.Departamento = d.IdDepartamento;
