-- The restaurant's whole order goes to the pass, a printer of its own: the kitchen and the
-- pastry section each get only their dishes, once. The bar sends no whole order.
INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Copias, Inicializar, Lineas, Tamaño,
    Apertura, Corte, Cabecera1, Cabecera2, Cabecera3, Cabecera4, Cabecera5, Peticion_Slip,
    Negrilla_ON, Negrilla_OFF, Doble_Ancho_ON, Doble_Ancho_OFF, Doble_Alto_ON, Doble_Alto_OFF,
    TextoGracias, Logo, LogoPieTicket)
SELECT IdCodigoImpresora, 'Impresora Pase', Copias, Inicializar, Lineas, Tamaño, Apertura,
    Corte, Cabecera1, Cabecera2, Cabecera3, Cabecera4, Cabecera5, Peticion_Slip, Negrilla_ON,
    Negrilla_OFF, Doble_Ancho_ON, Doble_Ancho_OFF, Doble_Alto_ON, Doble_Alto_OFF, TextoGracias,
    Logo, LogoPieTicket
FROM Impresoras
WHERE IdCodigoImpresora = 1 AND Impresora = 'Impresora Cocina';

UPDATE Departamentos SET ImpresoraTodo1 = 'Impresora Pase' WHERE IdDepartamento = 1;
UPDATE Departamentos SET ImpresoraTodo1 = NULL WHERE IdDepartamento = 2;
