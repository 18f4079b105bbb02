-- Stand-in for the department and open-table tables until their own files land; only the
-- columns read by the translation, printer and department header code.
CREATE TABLE Departamentos (
    IdDepartamento INTEGER NOT NULL PRIMARY KEY,
    Descripcion VARCHAR(50),
    Moneda VARCHAR(10),
    AllInc SMALLINT DEFAULT 0,
    Impresora1 VARCHAR(255),
    Impresora2 VARCHAR(255),
    Impresora3 VARCHAR(255),
    Impresora4 VARCHAR(255),
    Impresora5 VARCHAR(255),
    Impresora6 VARCHAR(255),
    Impresora7 VARCHAR(255),
    ImpresoraTodo1 VARCHAR(255),
    ImpresoraTodo2 VARCHAR(255),
    ImpresoraTodo3 VARCHAR(255),
    Impresora2Dpto VARCHAR(255),
    ImpresoraAnulaciones VARCHAR(255)
);
CREATE TABLE TiraAbierta (
    ID IDENTITY,
    Departamento INTEGER,
    Mesa VARCHAR(20)
);
