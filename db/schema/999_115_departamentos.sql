-- Department flags kept by the department window: no X/Z closing, forced printing on the two
-- department printers, and tariffs changed by time window.
ALTER TABLE Departamentos ADD COLUMN NoXZ SMALLINT DEFAULT 0;
ALTER TABLE Departamentos ADD COLUMN ForzarImp SMALLINT DEFAULT 0;
ALTER TABLE Departamentos ADD COLUMN ActivaTarifasTurno SMALLINT DEFAULT 0;
