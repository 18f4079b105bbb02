-- The one configuration row of the installation, shared by every terminal. Every column is
-- nullable: the start-up tells a missing front-office path from an empty one.
CREATE TABLE Configuracion (
    ID IDENTITY,
    cFrontInput VARCHAR(255),
    cFrontOutput VARCHAR(255),
    cFrontPara VARCHAR(255),
    CambioEuro DOUBLE PRECISION,
    Cajon VARCHAR(100),
    Direccion VARCHAR(255),
    NIF VARCHAR(20),
    TiempoActualizaMesas SMALLINT,
    Idioma1 VARCHAR(50),
    Idioma2 VARCHAR(50),
    Idioma3 VARCHAR(50),
    Idioma4 VARCHAR(50),
    TextoDonativo VARCHAR(255),
    ActivaConexionFrontSQL SMALLINT,
    RutaPeticionCashlogy VARCHAR(255),
    RutaRespuestaCashlogy VARCHAR(255),
    RutaGuardadoCashlogy VARCHAR(255),
    PwdSuperUSer TEXT,
    NomHotel VARCHAR(100),
    ChrInicioTarjCamarero VARCHAR(10),
    ChrFinTarjCamarero VARCHAR(10),
    LongTarjCamarero SMALLINT
);
