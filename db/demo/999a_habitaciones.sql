-- The demo site's rooms come from the room cache: 807 is Luis Gil's stay (reservation 807,
-- half board with spa, 3 persons, 50 on deposit), 808 another stay without deposit.
INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor, INFORMACION) VALUES
    ('1', 'lActivaconexionLobhabitBBDD', '1', 'Las habitaciones se leen de la tabla PMS_LOBHABIT');
INSERT INTO PMS_LOBHABIT (HABITACION, ESTADO, NOMBRE1, NOMBRE2, NOMBRE3, ID, RESERVA, ENTRADA,
    SALIDA, SERVICIOS1, SERVICIOS2, SERVICIOS3, PAX1, PAX2, PAX3, SALDO, SALDO_GASTADO) VALUES
    ('807', 'O', 'Luis Gil', '', '', 807, 807, '2026-12-18', '2026-12-23', 'MP/SPA', '', '', 3,
        0, 0, -50, 0),
    ('808', 'O', 'Eva Sanz', '', '', 808, 808, '2026-12-19', '2026-12-21', 'AD', '', '', 2, 0,
        0, 0, 0);
