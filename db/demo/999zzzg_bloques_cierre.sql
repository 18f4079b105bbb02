-- The restaurant controls its breakfast room: one room's breakfasts of today (kuz --init-db
-- --demo dates it on the day it runs), three served of which one was not contracted, so the
-- closing reports print their breakfast line.
UPDATE Departamentos SET ImprimeControlSala = 1 WHERE IdDepartamento = 1;
INSERT INTO Desayunos (Fecha, Departamento, Turno, Hab, CargosServidos, Contratados, Extras,
    Pendientes, ExtrasTotal, Hora, Concepto)
VALUES (CURRENT_DATE, 1, 'Mañana', '101', 3, 2, 1, 0, 1, '08:15:00', 'DESAYUNO');
