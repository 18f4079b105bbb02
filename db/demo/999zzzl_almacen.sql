-- The stock: two families with their articles, units and cost prices, and the restaurant's
-- entries and exits of the history's last two days (kuz --init-db --demo moves them with it).
INSERT INTO ALM_Familias (IdFamilia, Descripcion) VALUES
    (1, 'Carnes y Pescados'),
    (2, 'Bebidas');
INSERT INTO ALM_ARTICULOS (IdFamilia, IdProducto, Descripcion, PRECIO_COSTE, Unidad) VALUES
    (1, 101, 'Solomillo de ternera', 18.5, 'Kg'),
    (1, 102, 'Merluza', 9.75, 'Kg'),
    (1, 103, 'Pechuga de pollo', 6.2, 'Kg'),
    (2, 201, 'Agua mineral 1,5 l', 0.35, 'Unidad'),
    (2, 202, 'Vino tinto crianza', 4.8, 'Litro'),
    (2, 203, 'Cerveza barril', 1.9, 'Litro');
INSERT INTO ALM_EntSal (Id_Departamento, Fecha, IdFamilia, IdPlato, DescPlato, Entrada, Salida,
    Coste, Unidad) VALUES
    (1, '2026-11-29', 1, 101, 'Solomillo de ternera', 6, 4.5, 27.75, 'Kg'),
    (1, '2026-11-29', 1, 102, 'Merluza', 8, 6, 19.5, 'Kg'),
    (1, '2026-11-29', 2, 202, 'Vino tinto crianza', 12, 9, 14.4, 'Litro'),
    (1, '2026-11-30', 1, 101, 'Solomillo de ternera', 4, 3.5, 9.25, 'Kg'),
    (1, '2026-11-30', 1, 103, 'Pechuga de pollo', 5, 5, 0, 'Kg'),
    (1, '2026-11-30', 2, 201, 'Agua mineral 1,5 l', 48, 36, 4.2, 'Unidad');
-- The restaurant's closings print the day's raw-material cost.
UPDATE Departamentos SET ActivaCalculoMPCierre = 1 WHERE IdDepartamento = 1;
