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

-- The copy's own texts in the other languages, so a copy printed in English reads so.
INSERT INTO Idiomas (Texto, Idioma1, Idioma2, Idioma3, Idioma4, Idioma5)
WITH v(Texto, Ingles, Frances, Italiano, Catalan) AS (VALUES
    ('Factura    : ', 'Invoice    : ', 'Facture    : ', 'Fattura    : ', 'Factura    : '),
    ('Albaran    : ', 'Deliv.note : ', 'Bon livr.  : ', 'Bolla      : ', 'Albarà     : '),
    ('Mesa      : ', 'Table     : ', 'Table     : ', 'Tavolo    : ', 'Taula     : '),
    ('Camarero  : ', 'Waiter    : ', 'Serveur   : ', 'Cameriere : ', 'Cambrer   : '),
    ('    GRACIAS POR SU VISITA', '  THANK YOU FOR YOUR VISIT', '   MERCI DE VOTRE VISITE',
     '   GRAZIE DELLA VISITA', '  GRÀCIES PER LA VISITA')
)
SELECT v.Texto, v.Texto, v.Ingles, v.Frances, v.Italiano, v.Catalan FROM v
WHERE NOT EXISTS (SELECT 1 FROM Idiomas i WHERE i.Texto = v.Texto);
