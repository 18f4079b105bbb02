-- The demo bar runs an offer all day, every day until the end of 2099: each ticket charged
-- there earns a voucher for a second drink.
INSERT INTO DetalleOfertas (Pk_Oferta, DescripcionOferta)
VALUES (1, 'Segunda consumición de la misma bebida a mitad de precio');
UPDATE Departamentos SET ActivarOfertas = 1, FechaInicioOferta = '2020-01-01 00:00:00',
    FechaFinOferta = '2099-12-31 00:00:00', HoraInicioOferta = '00:00:00',
    HoraFinOferta = '23:59:00', Pk_Oferta = 1
WHERE IdDepartamento = 2;
UPDATE Configuracion SET CabeceraBono = '          Restaurante Demo KUZ          ';
