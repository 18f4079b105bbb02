-- Who may authorise invitations at the demo hotel (hotel code 1).
INSERT INTO CODINVIT (Id_User, NOMBRE, CODIGOHOT) VALUES
    (12, 'DIRECCION', '1'),
    (14, 'SALA-VIP', '1');
-- The restaurant's room-card reader types "%", the room in three digits and "?".
UPDATE Departamentos SET ChrInicioCadena = '%', ChrFinCadena = '?', LongHab = 3
WHERE IdDepartamento = 1;
-- The tariff picker's three keys stand for the normal, terrace and evening prices.
UPDATE Configuracion SET NumeroSelTarifa0 = 0, NumeroSelTarifa1 = 1, NumeroSelTarifa2 = 2;
