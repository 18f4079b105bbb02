-- The drawer of a department: its pulse as decimal byte codes separated by blanks
-- ("27 112 0 25 250") and the serial port that drives it when the terminal opens drawers by
-- serial port (the port number is mapped to a device in [PuertosSerie] of Orbanza.INI).
ALTER TABLE Departamentos ADD COLUMN SecuenciaCajon VARCHAR(100);
ALTER TABLE Departamentos ADD COLUMN PuertoCajon SMALLINT;
