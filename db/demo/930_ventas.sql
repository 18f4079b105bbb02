-- Open tables of the demo site, the departments each staff member serves, the shift-change
-- windows, the covers limit and the sales screen's settings of terminal "1".

-- Restaurant: table 3 with four covers at dinner, table 7 with its bill printed (ticket 1 taken,
-- so the department's counter stands at 2) and table 12 with drinks. Bar: table 101 and the
-- counter seat "B1" (not a number, so it sorts first). kuz --init-db --demo dates these lines on
-- the day it runs and moves every counter past the numbers they carry.
INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, Codigo, N_Tiquet,
    Camarero, Orden, Unidades, Importe, Fecha, Hora, Edo, IDKuz, Moneda, Tarifa, nMesaOrden)
VALUES
    (1, '3', 1, 4, 1, 101, 0, 2, 1, 2, 8.50, '2024-11-04', '21:05:00', 'Abierta', '1', 'EUR', 'N', 3),
    (1, '3', 2, 4, 1, 102, 0, 2, 1, 1, 7.90, '2024-11-04', '21:05:00', 'Abierta', '1', 'EUR', 'N', 3),
    (1, '3', 3, 4, 2, 201, 0, 2, 2, 2, 21.50, '2024-11-04', '21:06:00', 'Abierta', '1', 'EUR', 'N', 3),
    (1, '3', 4, 4, 3, 301, 0, 2, 2, 2, 18.50, '2024-11-04', '21:06:00', 'Abierta', '1', 'EUR', 'N', 3),
    (1, '3', 5, 4, 7, 704, 0, 2, 0, 1, 19.00, '2024-11-04', '21:07:00', 'Abierta', '1', 'EUR', 'N', 3),
    (1, '7', 1, 2, 2, 203, 1, 2, 2, 2, 12.50, '2024-11-04', '20:40:00', 'Pendiente', '1', 'EUR', 'N', 7),
    (1, '7', 2, 2, 4, 401, 1, 2, 3, 2, 5.50, '2024-11-04', '21:20:00', 'Pendiente', '1', 'EUR', 'N', 7),
    (1, '7', 3, 2, 9, 901, 1, 2, 3, 2, 1.40, '2024-11-04', '21:30:00', 'Pendiente', '1', 'EUR', 'N', 7),
    (1, '12', 1, 3, 5, 501, 0, 1, 0, 1, 2.20, '2024-11-04', '21:35:00', 'Abierta', '1', 'EUR', 'N', 12),
    (1, '12', 2, 3, 6, 602, 0, 1, 0, 2, 3.20, '2024-11-04', '21:35:00', 'Abierta', '1', 'EUR', 'N', 12),
    (2, '101', 1, 2, 6, 601, 0, 3, 0, 2, 2.50, '2024-11-04', '21:10:00', 'Abierta', '1', 'EUR', 'N', 101),
    (2, '101', 2, 2, 7, 701, 0, 3, 0, 1, 3.80, '2024-11-04', '21:12:00', 'Abierta', '1', 'EUR', 'N', 101),
    (2, 'B1', 1, 1, 9, 902, 0, 4, 0, 1, 1.70, '2024-11-04', '21:40:00', 'Abierta', '1', 'EUR', 'N', 0),
    (2, 'B1', 2, 1, 8, 801, 0, 4, 0, 1, 6.50, '2024-11-04', '21:41:00', 'Abierta', '1', 'EUR', 'N', 0);

-- Every document counter starts at 1; the restaurant's ticket counter stands at 2.
UPDATE Departamentos SET Tiquet = 1, TiquetAbono = 1, nTicketNegativo = 1, Albaran = 1,
    TicketInvitacion = 1;
UPDATE Departamentos SET Tiquet = 2 WHERE IdDepartamento = 1;

-- Every staff member serves the department of their own; the administrator serves both.
INSERT INTO Personal_Departamentos (IdCodPersonal, IdDepartamento) VALUES
    (1, 1), (1, 2), (2, 1), (3, 2), (4, 2), (5, 2);

UPDATE Departamentos SET
    CambioDesdeTurnoMañana = '06:00:00', CambioHastaTurnoMañana = '15:59:00',
    CambioDesdeTurnoTarde = '16:00:00', CambioHastaTurnoTarde = '21:59:00',
    CambioDesdeTurnoNoche = '22:00:00', CambioHastaTurnoNoche = '05:59:00';

UPDATE Configuracion SET MaxPaxMesa = 12;

-- Terminal "1" is a touch screen: the screen fills the display with finger-sized figures and
-- text, and a table in use on it is held against the other terminals.
UPDATE Parametros_KUZ SET Valor = '14' WHERE IDKuz = '1' AND Parametro = 'lTamañoNumeros';
UPDATE Parametros_KUZ SET Valor = '12' WHERE IDKuz = '1' AND Parametro = 'lTamañoFuente';
INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor, INFORMACION) VALUES
    ('1', 'lAjustarPantalla', '1', 'Ajustar la pantalla de ventas al monitor'),
    ('1', 'lBloqueoMesasAbiertas', '1', 'Bloquear las mesas abiertas en uso');
