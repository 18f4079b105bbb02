-- Printer profiles: how one department drives one printer ("device;port" or a name mapped in
-- [Impresoras]). Rows 900 and 901 are the two default-printer profiles. Sequence columns hold
-- control-code expressions; Logo and LogoPieTicket hold decimal byte codes separated by blanks.
CREATE TABLE Impresoras (
    IdCodigoImpresora INTEGER NOT NULL,
    Impresora VARCHAR(255) NOT NULL,
    Copias SMALLINT,
    Inicializar TEXT,
    Lineas SMALLINT,
    Tamaño TEXT,
    Apertura TEXT,
    Corte TEXT,
    Cabecera1 TEXT,
    Cabecera2 TEXT,
    Cabecera3 TEXT,
    Cabecera4 TEXT,
    Cabecera5 TEXT,
    Peticion_Slip TEXT,
    Negrilla_ON TEXT,
    Negrilla_OFF TEXT,
    Doble_Ancho_ON TEXT,
    Doble_Ancho_OFF TEXT,
    Doble_Alto_ON TEXT,
    Doble_Alto_OFF TEXT,
    TextoGracias TEXT,
    Logo TEXT,
    LogoPieTicket TEXT,
    PRIMARY KEY (IdCodigoImpresora, Impresora)
);

-- Kitchen jobs not yet taken by every printer they go to: a row is written before any byte is
-- sent and deleted once all its copies are taken, so a refused or interrupted job is sent
-- again, and only what is still pending.
CREATE TABLE ColaComandas (
    ID IDENTITY,
    IDKuz VARCHAR(50),
    Fichero VARCHAR(255),
    Impresora VARCHAR(255),
    NombreDoc VARCHAR(50),
    Copias SMALLINT,
    CopiasHechas SMALLINT,
    Datos BLOB,
    Creado TIMESTAMP,
    Intentos INTEGER,
    UltimoError VARCHAR(255)
);
CREATE INDEX IX_ColaComandas_IDKuz ON ColaComandas (IDKuz);
