-- The company customer's tax code carries its right control digit (B1234567 gives 4).
UPDATE Clientes SET NIF = 'B12345674' WHERE Idcliente = 1 AND NIF = 'B12345678';
