-- The character code that starts the data an invitation card sends.
ALTER TABLE Configuracion ADD COLUMN CaracInvi INTEGER;
