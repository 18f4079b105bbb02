-- A reprint with the customer's block: the company customer, with its address, on the
-- restaurant's first ticket of the month's last night.
UPDATE Clientes SET Direccion = 'Calle Mayor 12', CPostal = '48001', Poblacion = 'Bilbao',
    Pais = 'ESPAÑA'
WHERE Idcliente = 1 AND Direccion IS NULL;

UPDATE TiraZ SET Fk_IdCliente = 1
WHERE Departamento = 1 AND Albaran = 0
  AND FechaHotel = (SELECT MAX(FechaHotel) FROM TiraZ WHERE Departamento = 1)
  AND N_Tiquet = (SELECT MIN(z.N_Tiquet) FROM TiraZ z
                  WHERE z.Departamento = 1 AND z.N_Tiquet > 0
                    AND z.FechaHotel = (SELECT MAX(FechaHotel) FROM TiraZ WHERE Departamento = 1));
