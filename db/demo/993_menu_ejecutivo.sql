-- An executive menu that brings its three courses along as lines of their own.
INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, DescripcioIngles, Tipo, Por_Comida,
    Por_Bebida, Por_Otros, Precio, Precio1, Precio2, Precio3, PrecioCoste)
VALUES (12, 1210, 'Menú ejecutivo', 'Executive menu', 0, 100, 0, 0, 18.00, 19.80, 21.60, 14.40,
    6.50);
INSERT INTO Combos (IdCategoria, IdProducto, Automatico, Categoria, Codigo, Descripcion, Orden,
    Unidades, FK_GRUPO, CTexto, CFondo, CogerUnidadAuto)
VALUES
    (12, 1210, 1, 1, 101, 'Ensalada mixta', 0, 1, 0, 0, 10, 0),
    (12, 1210, 1, 2, 201, 'Entrecot de ternera', 10, 1, 0, 15, 4, 0),
    (12, 1210, 1, 4, 403, 'Flan casero', 30, 1, 0, 15, 13, 0);
INSERT INTO Botones (IdDepartamento, IdCodigoPestana, IdCodigoBoton, IdCategoria, IdProducto,
    nSubPanel, PosOriginal)
VALUES (1, 11, 4, 12, 1210, 0, 4);
