-- The sales screen: who holds an open table, the lines view of the screen, the departments a
-- staff member may serve, the covers limit, the shift-change windows and the fiscal settings
-- read at the screen's start.

-- The terminal (IDKuz) that took the hold of a table's lines; written with Bloqueada, so that
-- a terminal's start-up releases its own holds and no other terminal's.
ALTER TABLE TiraAbierta ADD COLUMN BloqueadaPor VARCHAR(50);

-- The lines of the open tables as the lines grid shows them: the line's own description, or the
-- product's when the line has none, and units times price for the order-only grid.
CREATE VIEW cTiraAbierta AS
SELECT TiraAbierta.*,
       TiraAbierta.Categoria AS IdCategoria,
       COALESCE(NULLIF(TiraAbierta."Desc", ''), Productos.Descripcion) AS Desc2,
       ROUND(CAST(TiraAbierta.Unidades AS NUMERIC(19,6)) * TiraAbierta.Importe, 4)
           AS SumaUnidadesImporte
FROM TiraAbierta
LEFT JOIN Productos
       ON Productos.IdCategoria = TiraAbierta.Categoria
      AND Productos.IdProducto = TiraAbierta.Codigo;

-- The departments each staff member may serve.
CREATE TABLE Personal_Departamentos (
    IdCodPersonal INTEGER NOT NULL,
    IdDepartamento INTEGER NOT NULL,
    PRIMARY KEY (IdCodPersonal, IdDepartamento)
);

-- Covers at or above this number are confirmed before they are stored.
ALTER TABLE Configuracion ADD COLUMN MaxPaxMesa INTEGER;

-- The windows in which the automatic shift change happens.
ALTER TABLE Departamentos ADD COLUMN CambioDesdeTurnoMañana TIME;
ALTER TABLE Departamentos ADD COLUMN CambioHastaTurnoMañana TIME;
ALTER TABLE Departamentos ADD COLUMN CambioDesdeTurnoTarde TIME;
ALTER TABLE Departamentos ADD COLUMN CambioHastaTurnoTarde TIME;
ALTER TABLE Departamentos ADD COLUMN CambioDesdeTurnoNoche TIME;
ALTER TABLE Departamentos ADD COLUMN CambioHastaTurnoNoche TIME;

-- The installation's TicketBAI signing settings (one row). Flags are 0/1.
CREATE TABLE TicketBai (
    SERVIDOR VARCHAR(255),
    PUERTO VARCHAR(20),
    HACIENDA INTEGER,
    RAZON VARCHAR(100),
    NIF VARCHAR(20),
    NOMBRE_SOFTWARE VARCHAR(100),
    VERSION_SOFTWARE VARCHAR(50),
    LICENCIA_TBAI VARCHAR(100),
    NUMERO_SERIE VARCHAR(100),
    GRABA_XML SMALLINT,
    NIF_SOFTWARE VARCHAR(20),
    INDEX_CERTIFICADO VARCHAR(50),
    MODO_TEST SMALLINT,
    ENVIA_SERIE_FACTURA SMALLINT
);

-- The Verifactu link's state: when the signing certificate expires.
CREATE TABLE VerifactuInit (
    ID IDENTITY,
    certificateExpiresAt TIMESTAMP
);
