-- The lines a Z's export appends to a file, noted before they are written: the file, where they
-- start, their size and their digest. A retry after a lost "Hecha" mark finds them in that file
-- (even when the retry's own file is another day's) and writes nothing.
CREATE TABLE ExportacionesZFicheros (
    ID IDENTITY,
    Z INTEGER NOT NULL,
    Departamento INTEGER NOT NULL,
    Tipo VARCHAR(30) NOT NULL,
    Fichero VARCHAR(1000) NOT NULL,
    Desde BIGINT NOT NULL,
    Bytes BIGINT NOT NULL,
    Huella VARCHAR(64) NOT NULL,
    UNIQUE (Z, Departamento, Tipo)
);
