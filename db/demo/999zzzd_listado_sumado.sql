-- Every waiter costs 10,00 an hour; today in the restaurant María has worked 09:00 to 17:30 and
-- the administrator is still in, so the summed listing's staff block has a closed and an open
-- row to price.
UPDATE Personal SET CostePersonal = 10.00;
INSERT INTO ControlPresencia (FK_Departamento, FK_Camarero, Fecha, HoraEntrada, HoraSalida, Turno)
VALUES (1, 2, CURRENT_DATE, '09:00:00', '17:30:00', 'Mañana'),
       (1, 1, CURRENT_DATE, '18:00:00', '00:00:00', 'Tarde');
