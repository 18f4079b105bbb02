-- The customer display's message after a charge: its port (its number ends the text, mapped in
-- [PuertosSerie] of Orbanza.INI) and its template.
ALTER TABLE Configuracion ADD COLUMN PtoOutput VARCHAR(20);
ALTER TABLE Configuracion ADD COLUMN SecOutput VARCHAR(255);
