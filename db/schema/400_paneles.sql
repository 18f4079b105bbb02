-- The tabs of a department's product panel and the buttons of each tab (page n of a tab
-- holds the buttons 40n to 40n+39).
CREATE TABLE Pestanas (
    IdDepartamento INTEGER NOT NULL,
    IdCodigoPestana INTEGER NOT NULL,
    Orden INTEGER,
    Descripcion VARCHAR(50),
    Etiqueta VARCHAR(100),
    cFondo INTEGER,
    cTexto INTEGER,
    EsGrupo SMALLINT,
    Grupo INTEGER,
    PRIMARY KEY (IdDepartamento, IdCodigoPestana)
);

CREATE TABLE Botones (
    IdDepartamento INTEGER NOT NULL,
    IdCodigoPestana INTEGER NOT NULL,
    IdCodigoBoton INTEGER NOT NULL,
    IdCategoria INTEGER,
    IdProducto INTEGER,
    nSubPanel INTEGER,
    PosOriginal INTEGER,
    PRIMARY KEY (IdDepartamento, IdCodigoPestana, IdCodigoBoton)
);
