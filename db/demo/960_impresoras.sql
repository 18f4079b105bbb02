-- Printer profiles of the demo site: a generic ESC/POS receipt printer profile for every
-- printer each department names, and the two default-printer rows (900, and 901 for the other
-- ticket format). The kitchen gets its orders by printer.
INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Copias, Lineas, Inicializar, Tamaño,
    Apertura, Corte, Cabecera1, Cabecera2, Cabecera3, Cabecera4, Cabecera5, Peticion_Slip,
    Negrilla_ON, Negrilla_OFF, Doble_Ancho_ON, Doble_Ancho_OFF, Doble_Alto_ON, Doble_Alto_OFF,
    TextoGracias, Logo, LogoPieTicket)
SELECT d.IdDepartamento, d.Impresora, 1, 0, 'CHR(27) & CHR(64)', 'Chr(27) + "!" + Chr(~)',
    'CHR(27) & "p" & CHR(0) & CHR(25) & CHR(250)', 'CHR(29) & "V" & CHR(66) & CHR(0)',
    '"Restaurante Demo KUZ"', '"Calle Mayor 1, 28013 Madrid"', '"NIF B00000000"', NULL, NULL,
    NULL, 'CHR(27) & "E" & CHR(1)', 'CHR(27) & "E" & CHR(0)', 'CHR(29) & "!" & CHR(16)',
    'CHR(29) & "!" & CHR(0)', 'CHR(29) & "!" & CHR(1)', 'CHR(29) & "!" & CHR(0)',
    'Gracias por su visita', NULL, NULL
FROM (
    SELECT IdDepartamento, Impresora1 AS Impresora FROM Departamentos
    UNION SELECT IdDepartamento, Impresora2 FROM Departamentos
    UNION SELECT IdDepartamento, Impresora3 FROM Departamentos
    UNION SELECT IdDepartamento, Impresora4 FROM Departamentos
    UNION SELECT IdDepartamento, Impresora5 FROM Departamentos
    UNION SELECT IdDepartamento, Impresora6 FROM Departamentos
    UNION SELECT IdDepartamento, Impresora7 FROM Departamentos
    UNION SELECT IdDepartamento, ImpresoraTodo1 FROM Departamentos
    UNION SELECT IdDepartamento, ImpresoraTodo2 FROM Departamentos
    UNION SELECT IdDepartamento, ImpresoraTodo3 FROM Departamentos
    UNION SELECT IdDepartamento, Impresora2Dpto FROM Departamentos
    UNION SELECT IdDepartamento, ImpresoraAnulaciones FROM Departamentos
    UNION SELECT IdDepartamento, ImpresoraDesvioCajon FROM Departamentos
) d
WHERE d.Impresora IS NOT NULL AND d.Impresora <> '';

-- The default-printer rows: the second line is followed by the department's name.
INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Copias, Lineas, Inicializar, Tamaño,
    Apertura, Corte, Cabecera1, Cabecera2, Cabecera3, Negrilla_ON, Negrilla_OFF,
    Doble_Ancho_ON, Doble_Ancho_OFF, Doble_Alto_ON, Doble_Alto_OFF, TextoGracias)
VALUES
    (900, 'Predeterminada', 1, 0, 'CHR(27) & CHR(64)', 'Chr(27) + "!" + Chr(~)',
     'CHR(27) & "p" & CHR(0) & CHR(25) & CHR(250)', 'CHR(29) & "V" & CHR(66) & CHR(0)',
     '"Restaurante Demo KUZ"', '"Madrid"', '"NIF B00000000"', 'CHR(27) & "E" & CHR(1)',
     'CHR(27) & "E" & CHR(0)', 'CHR(29) & "!" & CHR(16)', 'CHR(29) & "!" & CHR(0)',
     'CHR(29) & "!" & CHR(1)', 'CHR(29) & "!" & CHR(0)', 'Gracias por su visita'),
    (901, 'Predeterminada', 1, 0, 'CHR(27) & CHR(64)', 'Chr(27) + "!" + Chr(~)',
     'CHR(27) & "p" & CHR(0) & CHR(25) & CHR(250)', 'CHR(29) & "V" & CHR(66) & CHR(0)',
     '"Restaurante Demo KUZ"', '"Madrid - "', '"NIF B00000000"', 'CHR(27) & "E" & CHR(1)',
     'CHR(27) & "E" & CHR(0)', 'CHR(29) & "!" & CHR(16)', 'CHR(29) & "!" & CHR(0)',
     'CHR(29) & "!" & CHR(1)', 'CHR(29) & "!" & CHR(0)', 'Gracias por su visita');

INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor, INFORMACION) VALUES
    ('1', 'lMulbre', '1', 'Comandas de cocina por impresora');
