-- The hotel link of the demo site (the SQL link itself stays off): VAT bands of 10 % since
-- 2000 for both departments, the hotel's concepts of hotel 1 and the tips concept.
INSERT INTO TiposIva (DEPARTAMENTO, DESDE, HASTA, IVA0) VALUES
    (1, '2000-01-01', NULL, 10),
    (2, '2000-01-01', NULL, 10);
INSERT INTO Conceptos_Hotel_Dpto (CODIGOHOT, IdDepartamento, Concepto_Comida, Concepto_Bebida,
    Concepto_Otros) VALUES
    ('1', 1, 'RCOM', 'RBEB', 'ROTR'),
    ('1', 2, 'BCOM', 'BBEB', 'BOTR');
UPDATE Departamentos SET Codigo_FrontTips = 'PROP' WHERE IdDepartamento IN (1, 2);
