-- The discount catalogue by segment, the loyalty card's discount, the offers' texts and a
-- subscriber with two credits (3,50 and 1,25) to spend.
INSERT INTO SegmentoVentaDtos (ID_SEGMENTO, Descripcion) VALUES
(0, 'Sin segmento'),
(1, 'Clientes'),
(2, 'Personal');
UPDATE Descuentos SET Valor = 20, Fk_CodSegmento = 2, Personal = 1 WHERE IdCodigoDto = 1;
UPDATE Descuentos SET Valor = 10, Fk_CodSegmento = 1 WHERE IdCodigoDto = 2;
INSERT INTO Descuentos (IdCodigoDto, Descripcion, Valor, Manual, DtoClub, Comida, Bebida,
    Personal, Fk_CodSegmento) VALUES
(3, 'Club 15% comida 5% bebida', 0, 0, 1, 15, 5, 0, 1);
UPDATE TarjetasFidelizacion SET fk_IdCodigoDto = 2, Fecha_Alta = '2026-01-15' WHERE IdTarjeta = 70001;
UPDATE Clientes SET Pais = 'ESPAÑA' WHERE Pais IS NULL;
UPDATE TiposOfertas SET DESCRIPCION = 'Oferta 10%', TEXTO_OFERTA = 'El 10% de cada ticket'
    WHERE IDOFERTA = 1;
UPDATE TiposOfertas SET DESCRIPCION = 'Oferta 20%', TEXTO_OFERTA = 'El 20% de cada ticket'
    WHERE IDOFERTA = 2;
INSERT INTO Abonados (IdAbonado, DNI, Nombre, Apellidos, Email, Telf, FNacimiento,
    FechaCaducidad, MenusTotal, TotalAcumulado) VALUES
(1001, '12345678Z', 'Marta', 'Gil Sanz', 'marta.gil@example.com', '600111222', '1985-02-28',
    '2030-12-31', 0, 47.5);
INSERT INTO TiposOferta_Abonados (FK_IDOFERTA, FK_IDABONADO) VALUES (1, 1001);
INSERT INTO DetalleCargosAbonados (FK_IDABONADO, PUNTOS, FECHA, HORA, TICKET, IMPORTE_OPERACION,
    FK_DEPARTAMENTO, FECHA_CADUCIDAD, UTILIZADA) VALUES
(1001, 0, '2026-11-02', '14:05:00', 1, 3.5, 1, '2030-12-31', 0),
(1001, 0, '2026-11-20', '21:40:00', 2, 1.25, 1, '2030-12-31', 0);
