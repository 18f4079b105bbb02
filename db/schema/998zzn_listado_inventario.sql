-- The stock inventory as the inventory listing reads it: each product's stock rows with the
-- catalogue's description and cost price. A row whose product is gone keeps its place.
CREATE VIEW Listado_Inventario AS
SELECT i.Fecha AS FECHA, i.IDCATEGORIA AS IDCATEGORIA, i.IDPRODUCTO AS IDPRODUCTO,
       p.Descripcion AS DescPlato, p.PrecioCoste AS PRECIO_COSTE,
       i.EXISTENCIA_FINAL AS EXISTENCIA_FINAL, i.ENTRADA AS ENTRADA, i.SALIDA AS SALIDA
FROM Inventario i
LEFT JOIN Productos p ON p.IdCategoria = i.IDCATEGORIA AND p.IdProducto = i.IDPRODUCTO;
