-- The demo's tickets are headed by their printer profile's lines (name, address and tax
-- number, 960_impresoras): the departments print no detail lines of their own, which would
-- only repeat them.
UPDATE Departamentos SET DetalleCabeceraTicket = 0 WHERE IdDepartamento IN (1, 2);
