-- What the parameters dialog edits on the configuration row and nothing else wrote yet: the
-- compaction date, the lock image, the accounting articles file, the breakfast article and the
-- article that carries the kitchen messages of the dishes.
ALTER TABLE Configuracion ADD COLUMN Compactada VARCHAR(50);
ALTER TABLE Configuracion ADD COLUMN ImagenBloqueo VARCHAR(255);
ALTER TABLE Configuracion ADD COLUMN RutaFicheroDatisa VARCHAR(255);
ALTER TABLE Configuracion ADD COLUMN ArticuloDes INTEGER;
ALTER TABLE Configuracion ADD COLUMN FamiliaDes INTEGER;
ALTER TABLE Configuracion ADD COLUMN FamiliaMensaje VARCHAR(20);
ALTER TABLE Configuracion ADD COLUMN ArticuloMensaje VARCHAR(20);
