-- Attribute rows booked as lines of their own: their order (the course by tens), their units
-- and whether those units are the row's own or the line booked before.
ALTER TABLE Atributos ADD COLUMN Orden INTEGER DEFAULT 0;
ALTER TABLE Atributos ADD COLUMN Unidades DOUBLE PRECISION DEFAULT 1;
ALTER TABLE Atributos ADD COLUMN CogerUnidadAuto SMALLINT DEFAULT 0;
