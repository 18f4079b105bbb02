-- The demo site heads its tickets with its name and address, in both departments.
UPDATE Configuracion SET LinDetalleTicket0 = 'Restaurante Demo KUZ',
    LinDetalleTicket1 = 'Calle Mayor 1', LinDetalleTicket2 = '28013 Madrid';
UPDATE Departamentos SET DetalleCabeceraTicket = 1 WHERE IdDepartamento IN (1, 2);
