INSERT INTO Hoteles (CODIGOHOT, NOMHOTEL) VALUES ('1', 'Hotel Demo Playa'), ('2', 'Hotel Demo Centro');
INSERT INTO PMS_CONCEPTOS (ID, NOMBRE) VALUES ('101', 'Restaurante'), ('102', 'Bar'), ('103', 'Desayunos');
