-- Options the demo's products offer at booking: the spirits with their mixers, the entrecote
-- with its cooking points and a supplement, a master attribute template, and a soft-drinks
-- assortment booked article by article from the bar's "Copas" tab (its button shows the
-- cheapest article's price).
INSERT INTO Nexo (IdCategoria, IdProducto, Categoria, Codigo, Descripcion, Orden, CTexto, CFondo)
VALUES
    (8, 801, 5, 505, 'Tónica', 0, 0, 11),
    (8, 801, 5, 504, 'Naranja', 1, 0, 14),
    (8, 803, 5, 503, 'Cola', 0, 15, 4),
    (8, 803, 5, 504, 'Naranja', 1, 0, 14),
    (8, 805, 5, 504, 'Naranja', 0, 0, 14),
    (8, 805, 5, 505, 'Tónica', 1, 0, 11);

INSERT INTO Atributos (IdCategoria, IdProducto, IdCodAtributo, Categoria, Codigo, Descripcion,
    CTexto, CFondo, Precio, DescLibre)
VALUES
    (2, 201, 0, 0, 0, 'Poco hecho', 15, 4, 0, 0),
    (2, 201, 1, 0, 0, 'Al punto', 15, 12, 0, 0),
    (2, 201, 2, 0, 0, 'Muy hecho', 15, 6, 0, 0),
    (2, 201, 8, 0, 0, 'Con foie', 0, 14, 3.50, 0),
    (2, 201, 9, 0, 0, 'Salsa pimienta', 0, 14, 1.20, 0);

-- The template's key is the one its insert takes (the sample: white on black).
INSERT INTO Plantillas (Descripcion, Maestra, cFondo, cTexto) VALUES ('Puntos de carne', 1, 0,
    16777215);
INSERT INTO PlantillaAtributos (IdCodPlantilla, Maestra, Codigo, IdCategoria, IdProducto,
    Descripcion, CTexto, CFondo, Precio)
SELECT p.IdCodPlantilla, 1, b.Codigo, 0, 0, b.Descripcion, 15, b.CFondo, 0
FROM Plantillas p, (SELECT 0 AS Codigo, 'Poco hecho' AS Descripcion, 4 AS CFondo
    UNION ALL SELECT 1, 'Al punto', 12 UNION ALL SELECT 2, 'Muy hecho', 6) b
WHERE p.Descripcion = 'Puntos de carne';

INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, DescripcioIngles, Tipo, Por_Comida,
    Por_Bebida, Por_Otros, Precio, Precio1, Precio2, Precio3, PrecioCoste, EsGrupoArticulos)
VALUES
    (5, 507, 'Surtido de refrescos', 'Soft drinks assortment', 1, 0, 100, 0, 2.20, 2.50, 2.70, 1.76,
        0, 1);
INSERT INTO Grupos_Articulos (IdCategoria, IdProducto, Orden, Categoria, Codigo, CTexto, CFondo)
VALUES
    (5, 507, 0, 5, 501, 0, 11),
    (5, 507, 1, 5, 502, 0, 11),
    (5, 507, 2, 5, 503, 15, 4),
    (5, 507, 3, 5, 504, 0, 14),
    (5, 507, 4, 5, 505, 0, 11);
INSERT INTO Botones (IdDepartamento, IdCodigoPestana, IdCodigoBoton, IdCategoria, IdProducto,
    nSubPanel, PosOriginal)
VALUES (2, 5, 7, 5, 507, 0, 7);

-- Bottled drinks the bar scans.
UPDATE Productos SET CodigoBarras = '8410128000012' WHERE IdCategoria = 5 AND IdProducto = 501;
UPDATE Productos SET CodigoBarras = '8410128000029' WHERE IdCategoria = 5 AND IdProducto = 502;
UPDATE Productos SET CodigoBarras = '5449000000996' WHERE IdCategoria = 5 AND IdProducto = 503;
UPDATE Productos SET CodigoBarras = '8411547000015' WHERE IdCategoria = 6 AND IdProducto = 602;
