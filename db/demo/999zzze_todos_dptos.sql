-- The bar's closed tickets of the day, so that an X or a Z summed over every department has
-- the bar beside the restaurant on a new site: served by Lucía Gómez in the afternoon, ticket 1
-- paid in cash, ticket 2 in cash and by card, ticket 3 by card. kuz --init-db --demo dates them
-- on the day it runs; the bar's ticket counter stands past them.
INSERT INTO Tira (Departamento, Mesa, nMesaOrden, Secuencia, Comensales, Categoria, Codigo,
    Orden, Unidades, Importe, Fecha, Hora, HoraCierreTicket, Turno, Camarero, Edo, N_Tiquet,
    SerieTicket, Albaran, Habitacion, Nombre, Reserva, "Desc", lImpreso, Dto, Tips, DtoClub,
    Fp0, Imp0, Imp0Iva, Hab0, Nom0, Fp1, Imp1, Imp1Iva, Hab1, Nom1, Fp2, Imp2, Imp2Iva, Hab2,
    Nom2, Fp3, Imp3, Imp3Iva, Hab3, Nom3, Fp4, Imp4, Imp4Iva, Hab4, Nom4, FpTips, Moneda,
    AllInc, IDKUZ, Tarifa)
VALUES
    (2, 'B3', 3, 1, 2, 6, 601, 0, 2, 2.50, CURRENT_DATE, '18:10:00', '18:32:00', 'Tarde', 4,
     'Cobrado', 1, 'FS2', 0, '', '', '0', '', 1, 0, 0, 0,
     1, 4.55, 5.00, '', '', 0, 0, 0, '', '', 0, 0, 0, '', '', 0, 0, 0, '', '', 0, 0, 0, '', '',
     -1, 'EUR', 0, '1', 'N'),
    (2, 'B4', 4, 1, 2, 6, 603, 0, 1, 4.50, CURRENT_DATE, '18:40:00', '19:05:00', 'Tarde', 4,
     'Cobrado', 2, 'FS2', 0, '', '', '0', '', 1, 0, 0, 0,
     1, 4.55, 5.00, '', '', 2, 2.45, 2.70, '', '', 0, 0, 0, '', '', 0, 0, 0, '', '', 0, 0, 0, '', '',
     -1, 'EUR', 0, '1', 'N'),
    (2, 'B4', 4, 2, 2, 6, 602, 0, 1, 3.20, CURRENT_DATE, '18:41:00', '19:05:00', 'Tarde', 4,
     'Cobrado', 2, 'FS2', 0, '', '', '0', '', 1, 0, 0, 0,
     1, 4.55, 5.00, '', '', 2, 2.45, 2.70, '', '', 0, 0, 0, '', '', 0, 0, 0, '', '', 0, 0, 0, '', '',
     -1, 'EUR', 0, '1', 'N'),
    (2, 'B5', 5, 1, 2, 6, 604, 0, 2, 3.00, CURRENT_DATE, '19:20:00', '19:48:00', 'Tarde', 4,
     'Cobrado', 3, 'FS2', 0, '', '', '0', '', 1, 0, 0, 0,
     2, 5.45, 6.00, '', '', 0, 0, 0, '', '', 0, 0, 0, '', '', 0, 0, 0, '', '', 0, 0, 0, '', '',
     -1, 'EUR', 0, '1', 'N');

UPDATE Departamentos SET Tiquet = 4 WHERE IdDepartamento = 2;
