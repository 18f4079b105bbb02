-- The cloud PMS's payment types as a fetch leaves them, and the card method mapped to one.
INSERT INTO PMS_TIPOS_PAGO (CODIGO, DESCRIPCION) VALUES (1, 'Efectivo'), (2, 'Tarjeta de crédito');
UPDATE Formas_Pago SET nom_pms_cloud = 'Tarjeta de crédito' WHERE IdDepartamento = 1 AND IdCodFormaPago = 2;
