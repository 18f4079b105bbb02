-- The order in which the origin and segment lists show their rows.
ALTER TABLE Tipos_Origen ADD COLUMN Orden INTEGER;
ALTER TABLE Tipos_Segmento ADD COLUMN Orden INTEGER;
