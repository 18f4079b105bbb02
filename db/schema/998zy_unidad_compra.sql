-- The serving units of a drink sold by the unit: the button each one takes (Orden 0 to 4),
-- its colours as palette numbers and the kind that decides its price.
CREATE TABLE Unidad_compra (
    CODUNIDAD VARCHAR(10) NOT NULL PRIMARY KEY,
    Descripcion VARCHAR(50),
    Orden INTEGER,
    CTexto INTEGER,
    CFondo INTEGER,
    EsCombinado SMALLINT DEFAULT 0,
    EsChupito SMALLINT DEFAULT 0,
    EsCopa SMALLINT DEFAULT 0,
    EsBotella SMALLINT DEFAULT 0,
    EsCombinadoEspecial SMALLINT DEFAULT 0
);
