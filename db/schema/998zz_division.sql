-- The article the equal split books on its part tables and on the divided table's offset line.
ALTER TABLE Configuracion ADD COLUMN FamiliaEscote INTEGER DEFAULT 0;
ALTER TABLE Configuracion ADD COLUMN ArticuloEscote INTEGER DEFAULT 0;
