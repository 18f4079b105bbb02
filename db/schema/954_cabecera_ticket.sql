-- The ticket header block: the department's detail lines (control-code expressions kept in the
-- configuration row), whether a department prints them, and the customer's address for the
-- customer block.
ALTER TABLE Configuracion ADD COLUMN LinDetalleTicket0 TEXT;
ALTER TABLE Configuracion ADD COLUMN LinDetalleTicket1 TEXT;
ALTER TABLE Configuracion ADD COLUMN LinDetalleTicket2 TEXT;
ALTER TABLE Configuracion ADD COLUMN LinDetalleTicket3 TEXT;
ALTER TABLE Configuracion ADD COLUMN LinDetalleTicket4 TEXT;
ALTER TABLE Configuracion ADD COLUMN LinDetalleTicket5 TEXT;
ALTER TABLE Departamentos ADD COLUMN DetalleCabeceraTicket SMALLINT DEFAULT 0;
ALTER TABLE Clientes ADD COLUMN Direccion VARCHAR(255);
ALTER TABLE Clientes ADD COLUMN CPostal VARCHAR(10);
ALTER TABLE Clientes ADD COLUMN Poblacion VARCHAR(100);
ALTER TABLE Clientes ADD COLUMN Pais VARCHAR(50);
