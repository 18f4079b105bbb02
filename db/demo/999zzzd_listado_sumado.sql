-- Every waiter costs 10,00 an hour; today in the restaurant María has worked 09:00 to 17:30 and
-- the administrator is still in, so the summed listing's staff block has a closed and an open
-- row to price. Today is the day after the history's last (2026-11-30): the demo's start moves
-- both with the history.
UPDATE Personal SET CostePersonal = 10.00;
INSERT INTO ControlPresencia (FK_Departamento, FK_Camarero, Fecha, HoraEntrada, HoraSalida, Turno)
VALUES (1, 2, '2026-12-01', '09:00:00', '17:30:00', 'Mañana'),
       (1, 1, '2026-12-01', '18:00:00', '00:00:00', 'Tarde');
