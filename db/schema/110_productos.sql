-- Product families, products with their prices by tariff, and the drinks tariff per department.
CREATE TABLE Categorias (
    IdCategoria INTEGER NOT NULL PRIMARY KEY,
    Descripcion VARCHAR(50),
    Orden INTEGER,
    CTexto INTEGER,
    CFondo INTEGER,
    NoVisible SMALLINT DEFAULT 0
);

-- The product code is unique within its family: two terminals taking the same next code get
-- a refused insert, not a duplicate.
CREATE TABLE Productos (
    IdCategoria INTEGER NOT NULL,
    IdProducto INTEGER NOT NULL,
    Descripcion VARCHAR(100),
    DescripcioIngles VARCHAR(100),
    DescripcioFrances VARCHAR(100),
    DescripcioAleman VARCHAR(100),
    CodigoBarras VARCHAR(50),
    -- 0 food, 1 drink, 2 food and drink, 3 other; the shares in percent for type 2.
    Tipo INTEGER DEFAULT 0,
    Por_Comida DOUBLE PRECISION DEFAULT 0,
    Por_Bebida DOUBLE PRECISION DEFAULT 0,
    Por_Otros DOUBLE PRECISION DEFAULT 0,
    Precio NUMERIC(19,4) DEFAULT 0,
    Precio1 NUMERIC(19,4) DEFAULT 0,
    Precio2 NUMERIC(19,4) DEFAULT 0,
    Precio3 NUMERIC(19,4) DEFAULT 0,
    Precio4 NUMERIC(19,4) DEFAULT 0,
    Precio5 NUMERIC(19,4) DEFAULT 0,
    Precio6 NUMERIC(19,4) DEFAULT 0,
    Precio7 NUMERIC(19,4) DEFAULT 0,
    Precio8 NUMERIC(19,4) DEFAULT 0,
    PrecioCoste NUMERIC(19,4) DEFAULT 0,
    Coste_Copa NUMERIC(19,4) DEFAULT 0,
    ImporteCombinado NUMERIC(19,4) DEFAULT 0,
    ImporteCombinadoFijo NUMERIC(19,4) DEFAULT 0,
    SuplementoMenu NUMERIC(19,4) DEFAULT 0,
    NoImprimir SMALLINT DEFAULT 0,
    ResaltaTicket SMALLINT DEFAULT 0,
    ObligaDescripcion SMALLINT DEFAULT 0,
    PrecioLibre SMALLINT DEFAULT 0,
    DescLibre SMALLINT DEFAULT 0,
    Agrupar SMALLINT DEFAULT 0,
    DptoDest INTEGER DEFAULT 0,
    TieneImagen SMALLINT DEFAULT 0,
    Imagen VARCHAR(255),
    Unidad_Compra SMALLINT DEFAULT 0,
    EsGrupoArticulos SMALLINT DEFAULT 0,
    ActivoSelecTarifas SMALLINT DEFAULT 0,
    CargaPlatosMenu SMALLINT DEFAULT 0,
    EsPlatoMenu SMALLINT DEFAULT 0,
    EsCombinadoEspecial SMALLINT DEFAULT 0,
    Desactivado SMALLINT DEFAULT 0,
    NoVisible SMALLINT DEFAULT 0,
    NoPuedePropinas SMALLINT DEFAULT 0,
    NoEnviaConsumo SMALLINT DEFAULT 0,
    PrimeroDeSecuencia SMALLINT DEFAULT 0,
    ImprimeCocina SMALLINT DEFAULT 0,
    EnviaPredCocina SMALLINT DEFAULT 0,
    Impresora1 VARCHAR(100),
    Impresora2 VARCHAR(100),
    Impresora3 VARCHAR(100),
    Impresora4 VARCHAR(100),
    Impresora5 VARCHAR(100),
    Impresora6 VARCHAR(100),
    Impresora7 VARCHAR(100),
    Impresora8 VARCHAR(100),
    Impresora9 VARCHAR(100),
    PRIMARY KEY (IdCategoria, IdProducto)
);
CREATE INDEX IX_Productos_CodigoBarras ON Productos (CodigoBarras);

-- Drinks tariff of a product in a department (shot, glass, bottle, mixed drinks).
CREATE TABLE Tarifas_Escandallo (
    IdTarifa IDENTITY,
    Categoria INTEGER NOT NULL,
    Producto INTEGER NOT NULL,
    FK_IDDepartamento INTEGER NOT NULL,
    Precio_Chupito NUMERIC(19,4) DEFAULT 0,
    Precio_Copa NUMERIC(19,4) DEFAULT 0,
    Precio_Botella NUMERIC(19,4) DEFAULT 0,
    Precio_Combinado NUMERIC(19,4) DEFAULT 0,
    Precio_CombinadoEspecial NUMERIC(19,4) DEFAULT 0,
    SumaPrecioRefrescoCombinado SMALLINT DEFAULT 0,
    Orden INTEGER
);
CREATE INDEX IX_Tarifas_Escandallo ON Tarifas_Escandallo (Categoria, Producto, FK_IDDepartamento);
