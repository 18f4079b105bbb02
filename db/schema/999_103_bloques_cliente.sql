-- The installation's client blocks of the bills' closing lines: 1 to 4 the establishment
-- headers lDrumelo chooses (the company on the left, the outlet on the right), 0 the street
-- line. Texts of the site, empty until it sets them.
CREATE TABLE BloquesCliente (
    Bloque SMALLINT NOT NULL PRIMARY KEY,
    NombreIzq VARCHAR(60) NOT NULL DEFAULT '',
    NombreDer VARCHAR(60) NOT NULL DEFAULT '',
    CalleIzq VARCHAR(60) NOT NULL DEFAULT '',
    CalleDer VARCHAR(60) NOT NULL DEFAULT '',
    PoblacionIzq VARCHAR(60) NOT NULL DEFAULT '',
    PoblacionDer VARCHAR(60) NOT NULL DEFAULT '',
    Telefono VARCHAR(60) NOT NULL DEFAULT ''
);

INSERT INTO BloquesCliente (Bloque) VALUES (0);
INSERT INTO BloquesCliente (Bloque) VALUES (1);
INSERT INTO BloquesCliente (Bloque) VALUES (2);
INSERT INTO BloquesCliente (Bloque) VALUES (3);
INSERT INTO BloquesCliente (Bloque) VALUES (4);
