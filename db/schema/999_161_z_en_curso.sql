-- A Z that moves its day in several transactions: one row per department while its lines are
-- being moved, so that any terminal can carry on where a stopped one left off. Tramos holds the
-- keys in move order, each batch's keys separated by commas and the batches by semicolons;
-- Movidas counts the keys already moved. Datos holds, as JSON, what the last batch writes the
-- day records with.
CREATE TABLE ZEnCurso (
    Departamento INTEGER NOT NULL PRIMARY KEY,
    Z INTEGER NOT NULL,
    Fecha DATE NOT NULL,
    HoraCierre TIME NOT NULL,
    Terminal VARCHAR(50),
    Tramos TEXT NOT NULL,
    Lineas INTEGER NOT NULL,
    Movidas INTEGER NOT NULL,
    Datos TEXT NOT NULL,
    Inicio TIMESTAMP NOT NULL
);
