-- The menu of the day: a starter, a main and a dessert chosen per diner, one tab each.
INSERT INTO Config_Menus (IdCategoria, IdProducto, Orden, Grupo)
VALUES (2, 206, 0, 'Primeros'), (2, 206, 1, 'Segundos'), (2, 206, 2, 'Postres');
INSERT INTO Combos (IdCategoria, IdProducto, Automatico, Categoria, Codigo, Descripcion, Orden,
    Unidades, FK_GRUPO, CTexto, CFondo, CogerUnidadAuto)
VALUES
    (2, 206, 0, 1, 101, 'Ensalada mixta', 0, 1, 0, 0, 10, 0),
    (2, 206, 0, 1, 105, 'Gazpacho andaluz', 1, 1, 0, 0, 10, 0),
    (2, 206, 0, 1, 104, 'Pimientos de Padrón', 2, 1, 0, 0, 10, 0),
    (2, 206, 0, 2, 203, 'Pollo al ajillo', 0, 1, 1, 15, 4, 0),
    (2, 206, 0, 3, 301, 'Merluza a la vasca', 1, 1, 1, 15, 1, 0),
    (2, 206, 0, 2, 205, 'Hamburguesa de la casa', 2, 1, 1, 15, 4, 0),
    (2, 206, 0, 4, 401, 'Tarta de queso', 0, 1, 2, 0, 13, 0),
    (2, 206, 0, 4, 403, 'Flan casero', 1, 1, 2, 0, 13, 0);

-- Terminal "1" chooses set-menu dishes group by group.
INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor, INFORMACION) VALUES
    ('1', 'lMenusAvanzado', '1', 'Elegir los platos del menú por grupos');
