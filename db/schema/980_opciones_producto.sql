-- The options a product offers at booking: attributes, master and saved attribute templates,
-- combination templates, article groups, the dish groups of a set menu; the columns the
-- option buttons paint from.
CREATE TABLE Atributos (
    ID IDENTITY,
    IdCategoria INTEGER NOT NULL,
    IdProducto INTEGER NOT NULL,
    IdCodAtributo INTEGER,
    Categoria INTEGER,
    Codigo INTEGER,
    Descripcion VARCHAR(100),
    CTexto INTEGER DEFAULT 0,
    CFondo INTEGER DEFAULT 15,
    Precio NUMERIC(19,4) DEFAULT 0,
    DescLibre SMALLINT DEFAULT 0
);
CREATE INDEX IX_Atributos_Producto ON Atributos (IdCategoria, IdProducto);

CREATE TABLE Plantillas (
    IdCodPlantilla INTEGER NOT NULL PRIMARY KEY,
    Descripcion VARCHAR(100),
    Maestra SMALLINT DEFAULT 0
);

CREATE TABLE PlantillaAtributos (
    ID IDENTITY,
    IdCodPlantilla INTEGER NOT NULL,
    Maestra SMALLINT DEFAULT 0,
    Codigo INTEGER,
    IdCategoria INTEGER,
    IdProducto INTEGER,
    Descripcion VARCHAR(100),
    CTexto INTEGER DEFAULT 0,
    CFondo INTEGER DEFAULT 15,
    Precio NUMERIC(19,4) DEFAULT 0
);
CREATE INDEX IX_PlantillaAtributos_Plantilla ON PlantillaAtributos (IdCodPlantilla);

CREATE TABLE PlantillaCombinados (
    ID IDENTITY,
    Descripcion VARCHAR(100)
);

CREATE TABLE ProductosPlantillaCombinados (
    ID VARCHAR(100) NOT NULL,
    Orden INTEGER,
    Categoria INTEGER,
    Codigo INTEGER,
    Descripcion VARCHAR(100),
    CTexto INTEGER DEFAULT 0,
    CFondo INTEGER DEFAULT 15
);
CREATE INDEX IX_ProductosPlantillaCombinados_ID ON ProductosPlantillaCombinados (ID);

CREATE TABLE Grupos_Articulos (
    ID IDENTITY,
    IdCategoria INTEGER NOT NULL,
    IdProducto INTEGER NOT NULL,
    Orden INTEGER,
    Categoria INTEGER,
    Codigo INTEGER,
    CTexto INTEGER DEFAULT 0,
    CFondo INTEGER DEFAULT 15
);
CREATE INDEX IX_Grupos_Articulos_Producto ON Grupos_Articulos (IdCategoria, IdProducto);

CREATE TABLE Config_Menus (
    ID IDENTITY,
    IdCategoria INTEGER NOT NULL,
    IdProducto INTEGER NOT NULL,
    Orden INTEGER,
    Grupo VARCHAR(50)
);
CREATE INDEX IX_Config_Menus_Producto ON Config_Menus (IdCategoria, IdProducto);

ALTER TABLE Combos ADD COLUMN Categoria INTEGER;
ALTER TABLE Combos ADD COLUMN Codigo INTEGER;
ALTER TABLE Combos ADD COLUMN Descripcion VARCHAR(100);
ALTER TABLE Combos ADD COLUMN Orden INTEGER;
ALTER TABLE Combos ADD COLUMN Unidades DOUBLE PRECISION DEFAULT 1;
ALTER TABLE Combos ADD COLUMN FK_GRUPO INTEGER DEFAULT 0;
ALTER TABLE Combos ADD COLUMN CTexto INTEGER DEFAULT 0;
ALTER TABLE Combos ADD COLUMN CFondo INTEGER DEFAULT 15;
ALTER TABLE Combos ADD COLUMN CogerUnidadAuto SMALLINT DEFAULT 0;

ALTER TABLE Nexo ADD COLUMN CTexto INTEGER DEFAULT 0;
ALTER TABLE Nexo ADD COLUMN CFondo INTEGER DEFAULT 15;

ALTER TABLE Productos ADD COLUMN LimitePlatos INTEGER DEFAULT 0;
