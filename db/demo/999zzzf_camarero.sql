-- A restaurant ticket of the day served by Jorge Martín, a bar waiter, so that the closing by
-- waiter prints his report beside María López's: ticket 4 of table 16, two covers, paid in cash,
-- closed at dinner with the day's other documents. kuz --init-db --demo dates it on the day it
-- runs; the restaurant's ticket counter stands past it.
INSERT INTO Tira (Departamento, Mesa, nMesaOrden, Secuencia, Comensales, Categoria, Codigo,
    Orden, Unidades, Importe, Fecha, Hora, HoraCierreTicket, Turno, Camarero, Edo, N_Tiquet,
    SerieTicket, Albaran, Habitacion, Nombre, Reserva, "Desc", lImpreso, Dto, Tips, DtoClub,
    Fp0, Imp0, Imp0Iva, Hab0, Nom0, Fp1, Imp1, Imp1Iva, Hab1, Nom1, Fp2, Imp2, Imp2Iva, Hab2,
    Nom2, Fp3, Imp3, Imp3Iva, Hab3, Nom3, Fp4, Imp4, Imp4Iva, Hab4, Nom4, FpTips, Moneda,
    AllInc, IDKUZ, Tarifa)
VALUES
    (1, '16', 16, 1, 2, 2, 203, 2, 1, 12.50, CURRENT_DATE, '20:50:00', '21:39:00', 'Noche', 3,
     'Cobrado', 4, 'FS1', 0, '', '', '0', '', 1, 0, 0, 0,
     1, 15.91, 17.50, '', '', 0, 0, 0, '', '', 0, 0, 0, '', '', 0, 0, 0, '', '', 0, 0, 0, '', '',
     -1, 'EUR', 0, '1', 'N'),
    (1, '16', 16, 2, 2, 6, 601, 0, 2, 2.50, CURRENT_DATE, '20:50:00', '21:39:00', 'Noche', 3,
     'Cobrado', 4, 'FS1', 0, '', '', '0', '', 1, 0, 0, 0,
     1, 15.91, 17.50, '', '', 0, 0, 0, '', '', 0, 0, 0, '', '', 0, 0, 0, '', '', 0, 0, 0, '', '',
     -1, 'EUR', 0, '1', 'N');

UPDATE Departamentos SET Tiquet = 5 WHERE IdDepartamento = 1;
