-- The bar's soft drinks as a combination template (the cooking points' option template is with
-- the demo's options).
INSERT INTO PlantillaCombinados (Descripcion, cFondo, cTexto) VALUES ('Refrescos', 15, 1);
INSERT INTO ProductosPlantillaCombinados (ID, IdCategoria, IdProducto, Orden, Categoria, Codigo,
    Descripcion, CTexto, CFondo)
VALUES
    ('Refrescos', 8, 801, 0, 5, 505, 'Tónica', 0, 11),
    ('Refrescos', 8, 801, 1, 5, 503, 'Cola', 15, 4),
    ('Refrescos', 8, 801, 2, 5, 504, 'Naranja', 0, 14);
