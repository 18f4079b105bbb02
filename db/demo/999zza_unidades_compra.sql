-- The serving units of the drinks sold by the unit: a shot, a glass and a bottle, each on its
-- own button. The aged rum is sold so in the bar, whose drinks tariff prices its bottle at
-- 45,00; outside a tariff its own unit prices count.
INSERT INTO Unidad_compra (CODUNIDAD, Descripcion, Orden, CTexto, CFondo, EsCombinado, EsChupito,
    EsCopa, EsBotella, EsCombinadoEspecial)
VALUES
    ('CH', 'Chupito', 0, 0, 14, 0, 1, 0, 0, 0),
    ('COPA', 'Copa', 2, 0, 11, 0, 0, 1, 0, 0),
    ('BOT', 'Botella', 3, 15, 4, 0, 0, 0, 1, 0);

UPDATE Productos SET Unidad_Compra = 1, Precio_Chupito = 3.00, Precio_Copa = 6.00,
    Precio_Botella = 45.00
WHERE IdCategoria = 8 AND IdProducto = 803;

UPDATE Tarifas_Escandallo SET Precio_Botella = 45.00
WHERE Categoria = 8 AND Producto = 803 AND FK_IDDepartamento = 2;
