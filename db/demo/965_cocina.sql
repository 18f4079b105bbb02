-- The demo's kitchen: starters, mains and fish go to the kitchen printer, desserts to the
-- pastry printer, drinks not to the kitchen. The kitchen key sends ticket by ticket (not the
-- grouped all-items ticket), with a blank line around each ticket and the buzzer's code 7.
UPDATE Productos SET ImprimeCocina = 1, Impresora1 = 'Impresora Cocina'
WHERE IdCategoria IN (1, 2, 3);
UPDATE Productos SET ImprimeCocina = 1, Impresora1 = 'Impresora Postres'
WHERE IdCategoria = 4;
UPDATE Productos SET ImprimeCocina = 0 WHERE IdCategoria >= 5;

UPDATE Configuracion SET SecPitido = '7', nLineasBlancoImpComandas = 1;

INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor, INFORMACION) VALUES
    ('1', 'lMuestraAtributosGrid', '1', 'Comandas de cocina por impresora (no agrupadas)');
