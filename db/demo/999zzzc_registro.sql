-- The currencies, two products added during the history's month and one product taken off
-- the screens (NoVisible) that is still in the catalogue.
INSERT INTO Moneda (Sigla, Descripcion) VALUES ('EUR', 'Euro'), ('PTA', 'Peseta');

UPDATE Productos SET Fecha_Alta = '2026-11-12' WHERE IdCategoria = 1 AND IdProducto = 106;
UPDATE Productos SET Fecha_Alta = '2026-11-25' WHERE IdCategoria = 5 AND IdProducto = 506;

INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, DescripcioIngles, Tipo, Por_Comida,
    Por_Bebida, Por_Otros, Precio, Precio1, Precio2, Precio3, PrecioCoste, Coste_Copa, NoVisible,
    Fecha_Alta)
VALUES
    (7, 790, 'Copa de rosado', 'Glass of rosé', 1, 0, 100, 0, 3.40, 3.80, 4.10, 2.72, 0.80, 0.70,
     1, '2026-03-02');
