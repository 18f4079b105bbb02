-- Kitchen printing: which kitchen printers of a department sound their buzzer, whether its
-- dishes stand out on the all-items tickets, the buzzer's codes and the blank lines around
-- every kitchen ticket.
ALTER TABLE Departamentos ADD COLUMN PitidoImpresora1 SMALLINT DEFAULT 0;
ALTER TABLE Departamentos ADD COLUMN PitidoImpresora2 SMALLINT DEFAULT 0;
ALTER TABLE Departamentos ADD COLUMN PitidoImpresora3 SMALLINT DEFAULT 0;
ALTER TABLE Departamentos ADD COLUMN PitidoImpresora4 SMALLINT DEFAULT 0;
ALTER TABLE Departamentos ADD COLUMN PitidoImpresora5 SMALLINT DEFAULT 0;
ALTER TABLE Departamentos ADD COLUMN PitidoImpresora6 SMALLINT DEFAULT 0;
ALTER TABLE Departamentos ADD COLUMN ResaltarPlatosCocina SMALLINT DEFAULT 0;
ALTER TABLE Configuracion ADD COLUMN SecPitido VARCHAR(100);
ALTER TABLE Configuracion ADD COLUMN nLineasBlancoImpComandas INTEGER;
