-- Offer kinds and the promotion weekdays of the demo bar (Friday to Sunday).
INSERT INTO TiposOfertas (IDOFERTA, Oferta_Porcentaje) VALUES (1, 10), (2, 20);
INSERT INTO Calendario (Departamento, Lunes, Martes, Miercoles, Jueves, Viernes, Sabado, Domingo) VALUES
(1, 0, 0, 0, 0, 0, 0, 0),
(2, 0, 0, 0, 0, 1, 1, 1);
