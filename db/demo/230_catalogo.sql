-- Customers, a loyalty card, a subscriber's credits, discounts and the breakfast concepts.
INSERT INTO Clientes (Idcliente, NIF, Nombre) VALUES
(1, 'B12345678', 'Eventos del Norte S.L.'),
(2, '12345678Z', 'Ana Torres Vidal');
INSERT INTO TarjetasFidelizacion (IdTarjeta, FkCliente) VALUES (70001, 2);
INSERT INTO DetalleCargosAbonados (FK_IDABONADO, IMPORTE_OPERACION, FECHA_CADUCIDAD, UTILIZADA) VALUES
(2, 50, '2030-12-31', 0),
(2, 20, '2030-12-31', 1);
INSERT INTO Descuentos (IdCodigoDto, Descripcion) VALUES
(1, 'Empleados 20%'),
(2, 'Cliente habitual 10%');
INSERT INTO ConceptosDesayunos (Turno, Concepto1, ServiciosConcepto1, Concepto2, ServiciosConcepto2) VALUES
('MAÑANA', 'DESAYUNO BUFFET', 1, 'DESAYUNO CONTINENTAL', 1);
