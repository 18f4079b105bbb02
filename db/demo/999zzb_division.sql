-- The split article: a share of a bill divided into equal parts.
INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, DescripcioIngles, Tipo, Por_Comida,
    Por_Bebida, Por_Otros, Precio, Precio1, Precio2, Precio3, PrecioCoste, Coste_Copa,
    ImporteCombinado, ImporteCombinadoFijo, SuplementoMenu, EsCombinadoEspecial, Agrupar, DptoDest)
VALUES
    (9, 990, 'Parte de cuenta', 'Bill share', 3, 0, 0, 100, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0, 0, 0);

UPDATE Configuracion SET FamiliaEscote = 9, ArticuloEscote = 990;
