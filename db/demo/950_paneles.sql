-- The product panels of the demo site and what booking from them needs: the tabs and buttons
-- of the restaurant (1) and the bar (2), the service charge of each, the tariff picker's names,
-- the origins and segments of a sale, and coloured families and buttons.

-- Families of the service articles, the rice dishes and the open-priced sundries.
INSERT INTO Categorias (IdCategoria, Descripcion, Orden, NoVisible) VALUES
    (10, 'Servicios', 10, 0),
    (11, 'Arroces', 11, 0),
    (12, 'Varios', 12, 0);

-- Palette numbers (0 black, 1 navy, 2 green, 3 teal, 4 maroon, 5 purple, 6 olive, 7 silver,
-- 8 grey, 11 cyan, 12 red, 13 magenta, 14 yellow, 15 white).
UPDATE Categorias SET CFondo = 2, CTexto = 15 WHERE IdCategoria = 1;
UPDATE Categorias SET CFondo = 4, CTexto = 15 WHERE IdCategoria = 2;
UPDATE Categorias SET CFondo = 1, CTexto = 15 WHERE IdCategoria = 3;
UPDATE Categorias SET CFondo = 13, CTexto = 15 WHERE IdCategoria = 4;
UPDATE Categorias SET CFondo = 11, CTexto = 0 WHERE IdCategoria = 5;
UPDATE Categorias SET CFondo = 14, CTexto = 0 WHERE IdCategoria = 6;
UPDATE Categorias SET CFondo = 5, CTexto = 15 WHERE IdCategoria = 7;
UPDATE Categorias SET CFondo = 6, CTexto = 15 WHERE IdCategoria = 8;
UPDATE Categorias SET CFondo = 3, CTexto = 15 WHERE IdCategoria = 9;
UPDATE Categorias SET CFondo = 7, CTexto = 0 WHERE IdCategoria = 10;
UPDATE Categorias SET CFondo = 12, CTexto = 14 WHERE IdCategoria = 11;
UPDATE Categorias SET CFondo = 15, CTexto = 0 WHERE IdCategoria = 12;

-- More dishes and bottles, the service articles (per cover in the restaurant, a share of the
-- bill at the bar, whose amount the program works out) and the sundries sold at any price.
INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, DescripcioIngles, Tipo, Por_Comida,
    Por_Bebida, Por_Otros, Precio, Precio1, Precio2, Precio3, PrecioCoste)
VALUES
    (1, 107, 'Tabla de quesos', 'Cheese board', 0, 100, 0, 0, 12.50, 13.75, 15.00, 10.00, 4.20),
    (1, 108, 'Patatas bravas', 'Spicy potatoes', 0, 100, 0, 0, 6.00, 6.60, 7.20, 4.80, 1.10),
    (1, 109, 'Ensaladilla rusa', 'Russian salad', 0, 100, 0, 0, 6.50, 7.15, 7.80, 5.20, 1.30),
    (1, 110, 'Boquerones en vinagre', 'Marinated anchovies', 0, 100, 0, 0, 7.50, 8.25, 9.00, 6.00, 1.90),
    (2, 207, 'Solomillo al Pedro Ximénez', 'Sirloin in sweet sherry', 0, 100, 0, 0, 23.50, 25.85, 28.20, 18.80, 9.10),
    (2, 208, 'Cochinillo asado', 'Roast suckling pig', 0, 100, 0, 0, 24.00, 26.40, 28.80, 19.20, 9.80),
    (3, 306, 'Dorada a la espalda', 'Grilled sea bream', 0, 100, 0, 0, 17.50, 19.25, 21.00, 14.00, 6.20),
    (3, 307, 'Gambas al ajillo', 'Garlic prawns', 0, 100, 0, 0, 12.90, 14.19, 15.48, 10.32, 4.60),
    (4, 406, 'Brownie con helado', 'Brownie with ice cream', 0, 100, 0, 0, 5.90, 6.49, 7.08, 4.72, 1.40),
    (4, 407, 'Natillas', 'Custard', 0, 100, 0, 0, 4.50, 4.95, 5.40, 3.60, 0.70),
    (7, 706, 'Botella de Ribera del Duero', 'Bottle of Ribera del Duero', 1, 0, 100, 0, 24.00, 26.40, 28.80, 19.20, 7.20),
    (7, 707, 'Botella de Priorat', 'Bottle of Priorat', 1, 0, 100, 0, 32.00, 35.20, 38.40, 25.60, 11.50),
    (7, 708, 'Botella de Toro', 'Bottle of Toro', 1, 0, 100, 0, 22.00, 24.20, 26.40, 17.60, 6.80),
    (7, 709, 'Botella de Mencía', 'Bottle of Mencia', 1, 0, 100, 0, 21.00, 23.10, 25.20, 16.80, 6.40),
    (7, 710, 'Botella de Albariño', 'Bottle of Albariño', 1, 0, 100, 0, 20.00, 22.00, 24.00, 16.00, 6.00),
    (7, 711, 'Botella de Verdejo', 'Bottle of Verdejo', 1, 0, 100, 0, 16.00, 17.60, 19.20, 12.80, 4.30),
    (7, 712, 'Botella de Godello', 'Bottle of Godello', 1, 0, 100, 0, 22.00, 24.20, 26.40, 17.60, 6.90),
    (7, 713, 'Botella de cava brut', 'Bottle of brut cava', 1, 0, 100, 0, 18.00, 19.80, 21.60, 14.40, 5.10),
    (7, 714, 'Botella de champán', 'Bottle of champagne', 1, 0, 100, 0, 55.00, 60.50, 66.00, 44.00, 24.00),
    (7, 715, 'Copa de Verdejo', 'Glass of Verdejo', 1, 0, 100, 0, 3.60, 3.96, 4.32, 2.88, 0.80),
    (10, 1001, 'Servicio', 'Cover charge', 3, 0, 0, 100, 1.80, 1.98, 2.16, 1.44, 0.30),
    (10, 1002, 'Servicio 10 %', 'Service 10 %', 3, 0, 0, 100, 0.00, 0.00, 0.00, 0.00, 0.00),
    (11, 1101, 'Arroz negro', 'Black rice', 0, 100, 0, 0, 16.50, 18.15, 19.80, 13.20, 5.00),
    (11, 1102, 'Arroz con bogavante', 'Lobster rice', 0, 100, 0, 0, 26.00, 28.60, 31.20, 20.80, 11.00),
    (11, 1103, 'Fideuá', 'Noodle paella', 0, 100, 0, 0, 15.00, 16.50, 18.00, 12.00, 4.40),
    (11, 1104, 'Arroz a banda', 'Arroz a banda', 0, 100, 0, 0, 15.50, 17.05, 18.60, 12.40, 4.60),
    (11, 1105, 'Arroz de verduras', 'Vegetable rice', 0, 100, 0, 0, 13.50, 14.85, 16.20, 10.80, 3.20),
    (12, 1201, 'Plato fuera de carta', 'Off-menu dish', 0, 100, 0, 0, 0.00, 0.00, 0.00, 0.00, 0.00),
    (12, 1202, 'Sugerencia del chef', 'Chef suggestion', 0, 100, 0, 0, 16.50, 18.15, 19.80, 13.20, 5.50),
    (12, 1203, 'Varios cocina', 'Sundry food', 0, 100, 0, 0, 0.00, 0.00, 0.00, 0.00, 0.00),
    (12, 1204, 'Varios bebida', 'Sundry drink', 1, 0, 100, 0, 0.00, 0.00, 0.00, 0.00, 0.00);

-- Sold with a name of the waiter's own, at a price asked for, or both; the off-menu dish
-- cannot go without its name.
UPDATE Productos SET DescLibre = 1, PrecioLibre = 1, ObligaDescripcion = 1
    WHERE IdCategoria = 12 AND IdProducto = 1201;
UPDATE Productos SET DescLibre = 1 WHERE IdCategoria = 12 AND IdProducto = 1202;
UPDATE Productos SET PrecioLibre = 1 WHERE IdCategoria = 12 AND IdProducto IN (1203, 1204);

-- The ham and the cheese board are served at the waiter's choice of tariff.
UPDATE Productos SET ActivoSelecTarifas = 1
    WHERE (IdCategoria = 1 AND IdProducto = 103) OR (IdCategoria = 1 AND IdProducto = 107);

-- Buttons in colours of their own.
UPDATE Productos SET Personalizado = 1, CFondo = 12, CTexto = 15
    WHERE IdCategoria = 1 AND IdProducto = 103;
UPDATE Productos SET Personalizado = 1, CFondo = 14, CTexto = 1
    WHERE IdCategoria = 2 AND IdProducto = 206;
UPDATE Productos SET Personalizado = 1, CFondo = 14, CTexto = 4
    WHERE IdCategoria = 3 AND IdProducto = 304;
UPDATE Productos SET Personalizado = 1, CFondo = 0, CTexto = 14
    WHERE IdCategoria = 7 AND IdProducto = 714;

-- The desserts have pictures. The paths are relative to the program folder; the demo set-up
-- copies the files there and makes the paths whole.
UPDATE Productos SET TieneImagen = 1, Imagen = 'imagenes/tarta_queso.png'
    WHERE IdCategoria = 4 AND IdProducto = 401;
UPDATE Productos SET TieneImagen = 1, Imagen = 'imagenes/crema_catalana.png'
    WHERE IdCategoria = 4 AND IdProducto = 402;
UPDATE Productos SET TieneImagen = 1, Imagen = 'imagenes/flan.png'
    WHERE IdCategoria = 4 AND IdProducto = 403;
UPDATE Productos SET TieneImagen = 1, Imagen = 'imagenes/helado.png'
    WHERE IdCategoria = 4 AND IdProducto = 404;
UPDATE Productos SET TieneImagen = 1, Imagen = 'imagenes/fruta.png'
    WHERE IdCategoria = 4 AND IdProducto = 405;
UPDATE Productos SET TieneImagen = 1, Imagen = 'imagenes/brownie.png'
    WHERE IdCategoria = 4 AND IdProducto = 406;
UPDATE Productos SET TieneImagen = 1, Imagen = 'imagenes/natillas.png'
    WHERE IdCategoria = 4 AND IdProducto = 407;

-- The restaurant charges a cover service and asks the tariff of the products that allow it:
-- its second and third tariffs are the terrace (Precio1) and evening (Precio2) prices. The
-- bar charges 10 % of the bill.
UPDATE Departamentos SET AñadeServicio = 1, CargaServicioPorcentaje = 0,
    ValorPorcentajeServicio = 0, NoAñadeServicioPax = 0, FamiliaServicio = 10,
    ArticuloServicio = 1001, PreguntaSelecTarifa = 1, ProdPrecio2 = 1, ProdPrecio3 = 2
    WHERE IdDepartamento = 1;
UPDATE Departamentos SET AñadeServicio = 1, CargaServicioPorcentaje = 1,
    ValorPorcentajeServicio = 10, NoAñadeServicioPax = 0, FamiliaServicio = 10,
    ArticuloServicio = 1002
    WHERE IdDepartamento = 2;

-- The names of the tariff picker's three prices.
UPDATE Configuracion SET TextoSelecTarifa0 = 'Normal', TextoSelecTarifa1 = 'Terraza',
    TextoSelecTarifa2 = 'Noche';

-- Where a sale comes from and the segment it counts in (some segments are a department's own).
INSERT INTO Tipos_Origen (ID, DESC_ORIGEN) VALUES
    (1, 'Cliente de paso'),
    (2, 'Cliente alojado'),
    (3, 'Reserva telefónica'),
    (4, 'Reserva por internet'),
    (5, 'Agencia');
INSERT INTO Tipos_Segmento (ID, DESC_SEGMENTO, DEPARTAMENTO) VALUES
    (1, 'Ocio', 0),
    (2, 'Empresa', 0),
    (3, 'Grupos', 1),
    (4, 'Celebraciones', 1),
    (5, 'Afterwork', 2);

-- The tabs. The restaurant has eleven (the strip scrolls), the wine tab two sub-panels (red
-- and white bottles, kept by the panel maintenance as tabs 61 and 62 of the wine tab).
INSERT INTO Pestanas (IdDepartamento, IdCodigoPestana, Orden, Descripcion, Etiqueta, cFondo,
    cTexto, EsGrupo, Grupo)
VALUES
    (1, 1, 1, 'Entrantes', 'Entrantes', 2, 15, 0, 0),
    (1, 2, 2, 'Carnes', 'Carnes', 4, 15, 0, 0),
    (1, 3, 3, 'Pescados', 'Pescados', 1, 15, 0, 0),
    (1, 4, 4, 'Arroces', 'Arroces', 12, 14, 0, 0),
    (1, 5, 5, 'Postres', 'Postres', 13, 15, 0, 0),
    (1, 6, 6, 'Vinos', 'Vinos', 5, 15, 0, 0),
    (1, 7, 7, 'Refrescos', 'Refrescos', 11, 0, 0, 0),
    (1, 8, 8, 'Cervezas', 'Cervezas', 14, 0, 0, 0),
    (1, 9, 9, 'Cafés', 'Cafés', 3, 15, 0, 0),
    (1, 10, 10, 'Licores', 'Licores', 6, 15, 0, 0),
    (1, 11, 11, 'Varios', 'Varios', 15, 0, 0, 0),
    (1, 61, 1, 'Tintos', 'Vinos tintos', 5, 15, 1, 6),
    (1, 62, 2, 'Blancos y cavas', 'Vinos blancos y cavas', 5, 15, 1, 6),
    (2, 1, 1, 'Cervezas', 'Cervezas', 14, 0, 0, 0),
    (2, 2, 2, 'Refrescos', 'Refrescos', 11, 0, 0, 0),
    (2, 3, 3, 'Vinos', 'Vinos', 5, 15, 0, 0),
    (2, 4, 4, 'Cafés', 'Cafés', 3, 15, 0, 0),
    (2, 5, 5, 'Copas', 'Copas', 6, 15, 0, 0),
    (2, 6, 6, 'Tapas', 'Tapas', 2, 15, 0, 0);

INSERT INTO SubPestanas (IdDepartamento, IdCodigoPestanaPadre, IdCodigoSubPestana, Orden, Grupo)
VALUES
    (1, 6, 61, 1, 1),
    (1, 6, 62, 2, 2);

-- Page 0 of a tab holds its buttons 0 to 39 (nSubPanel 0); sub-panel n holds the buttons 40n
-- to 40n + 39, each at its PosOriginal.
INSERT INTO Botones (IdDepartamento, IdCodigoPestana, IdCodigoBoton, IdCategoria, IdProducto,
    nSubPanel, PosOriginal)
VALUES
    (1, 1, 0, 1, 101, 0, 0),
    (1, 1, 1, 1, 102, 0, 1),
    (1, 1, 2, 1, 103, 0, 2),
    (1, 1, 3, 1, 104, 0, 3),
    (1, 1, 4, 1, 105, 0, 4),
    (1, 1, 5, 1, 106, 0, 5),
    (1, 1, 6, 1, 107, 0, 6),
    (1, 1, 7, 1, 108, 0, 7),
    (1, 1, 8, 1, 109, 0, 8),
    (1, 1, 9, 1, 110, 0, 9),
    (1, 2, 0, 2, 201, 0, 0),
    (1, 2, 1, 2, 202, 0, 1),
    (1, 2, 2, 2, 203, 0, 2),
    (1, 2, 3, 2, 204, 0, 3),
    (1, 2, 4, 2, 205, 0, 4),
    (1, 2, 5, 2, 206, 0, 5),
    (1, 2, 6, 2, 207, 0, 6),
    (1, 2, 7, 2, 208, 0, 7),
    (1, 3, 0, 3, 301, 0, 0),
    (1, 3, 1, 3, 302, 0, 1),
    (1, 3, 2, 3, 303, 0, 2),
    (1, 3, 3, 3, 305, 0, 3),
    (1, 3, 4, 3, 306, 0, 4),
    (1, 3, 5, 3, 307, 0, 5),
    (1, 4, 0, 3, 304, 0, 0),
    (1, 4, 1, 11, 1101, 0, 1),
    (1, 4, 2, 11, 1102, 0, 2),
    (1, 4, 3, 11, 1103, 0, 3),
    (1, 4, 4, 11, 1104, 0, 4),
    (1, 4, 5, 11, 1105, 0, 5),
    (1, 5, 0, 4, 401, 0, 0),
    (1, 5, 1, 4, 402, 0, 1),
    (1, 5, 2, 4, 403, 0, 2),
    (1, 5, 3, 4, 404, 0, 3),
    (1, 5, 4, 4, 405, 0, 4),
    (1, 5, 5, 4, 406, 0, 5),
    (1, 5, 6, 4, 407, 0, 6),
    (1, 6, 0, 7, 701, 0, 0),
    (1, 6, 1, 7, 702, 0, 1),
    (1, 6, 2, 7, 703, 0, 2),
    (1, 6, 3, 7, 715, 0, 3),
    (1, 6, 4, 7, 705, 0, 4),
    (1, 7, 0, 5, 501, 0, 0),
    (1, 7, 1, 5, 502, 0, 1),
    (1, 7, 2, 5, 503, 0, 2),
    (1, 7, 3, 5, 504, 0, 3),
    (1, 7, 4, 5, 505, 0, 4),
    (1, 7, 5, 5, 506, 0, 5),
    (1, 8, 0, 6, 601, 0, 0),
    (1, 8, 1, 6, 602, 0, 1),
    (1, 8, 2, 6, 603, 0, 2),
    (1, 8, 3, 6, 604, 0, 3),
    (1, 8, 4, 6, 605, 0, 4),
    (1, 9, 0, 9, 901, 0, 0),
    (1, 9, 1, 9, 902, 0, 1),
    (1, 9, 2, 9, 903, 0, 2),
    (1, 9, 3, 9, 904, 0, 3),
    (1, 9, 4, 9, 905, 0, 4),
    (1, 10, 0, 8, 801, 0, 0),
    (1, 10, 1, 8, 802, 0, 1),
    (1, 10, 2, 8, 803, 0, 2),
    (1, 10, 3, 8, 804, 0, 3),
    (1, 10, 4, 8, 805, 0, 4),
    (1, 10, 5, 8, 806, 0, 5),
    (1, 10, 6, 8, 807, 0, 6),
    (1, 11, 0, 12, 1201, 0, 0),
    (1, 11, 1, 12, 1202, 0, 1),
    (1, 11, 2, 12, 1203, 0, 2),
    (1, 11, 3, 12, 1204, 0, 3),
    (1, 6, 40, 7, 704, 1, 0),
    (1, 6, 41, 7, 706, 1, 1),
    (1, 6, 42, 7, 707, 1, 2),
    (1, 6, 43, 7, 708, 1, 3),
    (1, 6, 44, 7, 709, 1, 4),
    (1, 6, 80, 7, 710, 2, 0),
    (1, 6, 81, 7, 711, 2, 1),
    (1, 6, 82, 7, 712, 2, 2),
    (1, 6, 83, 7, 713, 2, 3),
    (1, 6, 84, 7, 714, 2, 4),
    (2, 1, 0, 6, 601, 0, 0),
    (2, 1, 1, 6, 602, 0, 1),
    (2, 1, 2, 6, 603, 0, 2),
    (2, 1, 3, 6, 604, 0, 3),
    (2, 1, 4, 6, 605, 0, 4),
    (2, 2, 0, 5, 501, 0, 0),
    (2, 2, 1, 5, 502, 0, 1),
    (2, 2, 2, 5, 503, 0, 2),
    (2, 2, 3, 5, 504, 0, 3),
    (2, 2, 4, 5, 505, 0, 4),
    (2, 2, 5, 5, 506, 0, 5),
    (2, 3, 0, 7, 701, 0, 0),
    (2, 3, 1, 7, 702, 0, 1),
    (2, 3, 2, 7, 703, 0, 2),
    (2, 3, 3, 7, 715, 0, 3),
    (2, 3, 4, 7, 705, 0, 4),
    (2, 3, 5, 7, 704, 0, 5),
    (2, 4, 0, 9, 901, 0, 0),
    (2, 4, 1, 9, 902, 0, 1),
    (2, 4, 2, 9, 903, 0, 2),
    (2, 4, 3, 9, 904, 0, 3),
    (2, 4, 4, 9, 905, 0, 4),
    (2, 5, 0, 8, 801, 0, 0),
    (2, 5, 1, 8, 802, 0, 1),
    (2, 5, 2, 8, 803, 0, 2),
    (2, 5, 3, 8, 804, 0, 3),
    (2, 5, 4, 8, 805, 0, 4),
    (2, 5, 5, 8, 806, 0, 5),
    (2, 5, 6, 8, 807, 0, 6),
    (2, 6, 0, 1, 102, 0, 0),
    (2, 6, 1, 1, 103, 0, 1),
    (2, 6, 2, 1, 104, 0, 2),
    (2, 6, 3, 1, 106, 0, 3),
    (2, 6, 4, 1, 108, 0, 4),
    (2, 6, 5, 1, 109, 0, 5),
    (2, 6, 6, 1, 110, 0, 6),
    (2, 6, 7, 12, 1204, 0, 7);

-- Terminal "1" shows the product pictures.
INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor, INFORMACION) VALUES
    ('1', 'lActivaImagenesKUZ', '1', 'Ver las imágenes de los productos');
