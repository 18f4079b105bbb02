-- The sub-panels of a main tab: each row is one extra page of the tab (pages 1 to 8).
CREATE TABLE SubPestanas (
    IdDepartamento INTEGER NOT NULL,
    IdCodigoPestanaPadre INTEGER NOT NULL,
    IdCodigoSubPestana INTEGER,
    Orden INTEGER,
    Grupo INTEGER
);
CREATE INDEX IX_SubPestanas_Padre ON SubPestanas (IdDepartamento, IdCodigoPestanaPadre);

-- What a product button shows: its own colours when personalised, whether it is a set or a
-- combo, whether the handhelds list it, and the place of its dish in the kitchen order.
ALTER TABLE Productos ADD COLUMN Compuesto SMALLINT DEFAULT 0;
ALTER TABLE Productos ADD COLUMN Personalizado SMALLINT DEFAULT 0;
ALTER TABLE Productos ADD COLUMN CFondo INTEGER;
ALTER TABLE Productos ADD COLUMN CTexto INTEGER;
ALTER TABLE Productos ADD COLUMN NoVerPDA SMALLINT DEFAULT 0;
ALTER TABLE Productos ADD COLUMN OrdenPlatoCocina INTEGER DEFAULT 0;
ALTER TABLE Productos ADD COLUMN EsCombo SMALLINT DEFAULT 0;

ALTER TABLE Categorias ADD COLUMN OrdenPlatoCocina INTEGER DEFAULT 0;

-- The price column (0: Precio, n: Precio<n>) of the sales screen's second and third tariffs.
ALTER TABLE Departamentos ADD COLUMN ProdPrecio2 SMALLINT DEFAULT 0;
ALTER TABLE Departamentos ADD COLUMN ProdPrecio3 SMALLINT DEFAULT 0;

-- The names the tariff picker shows; an unnamed tariff is not offered.
ALTER TABLE Configuracion ADD COLUMN TextoSelecTarifa0 VARCHAR(50);
ALTER TABLE Configuracion ADD COLUMN TextoSelecTarifa1 VARCHAR(50);
ALTER TABLE Configuracion ADD COLUMN TextoSelecTarifa2 VARCHAR(50);

-- Where a sale comes from and the segment it counts in (a segment may belong to a department).
CREATE TABLE Tipos_Origen (
    ID INTEGER NOT NULL PRIMARY KEY,
    DESC_ORIGEN VARCHAR(100)
);

CREATE TABLE Tipos_Segmento (
    ID INTEGER NOT NULL PRIMARY KEY,
    DESC_SEGMENTO VARCHAR(100),
    DEPARTAMENTO INTEGER
);

-- One row per button whose product exists, with what the button shows and sells at.
CREATE VIEW cBotones AS
SELECT b.IdDepartamento AS IdDepartamento,
       b.IdCodigoPestana AS IdCodigoPestana,
       b.IdCodigoBoton AS IdCodigoBoton,
       b.IdCategoria AS IdCategoria,
       b.IdProducto AS IdProducto,
       b.nSubPanel AS nSubPanel,
       b.PosOriginal AS PosOriginal,
       p.Compuesto AS Compuesto,
       p.Personalizado AS Personalizado,
       p.Descripcion AS Descripcion,
       p.CFondo AS CFondo,
       p.CTexto AS CTexto,
       p.Precio AS Precio,
       p.Precio1 AS Precio1,
       p.Precio2 AS Precio2,
       p.Precio3 AS Precio3,
       p.Precio4 AS Precio4,
       p.Precio5 AS Precio5,
       p.Precio6 AS Precio6,
       p.Precio7 AS Precio7,
       p.Precio8 AS Precio8,
       p.DescLibre AS DescLibre,
       p.PrecioLibre AS PrecioLibre,
       p.NoVerPDA AS NoVerPDA,
       p.TieneImagen AS TieneImagen,
       p.Imagen AS Imagen
FROM Botones b
JOIN Productos p ON p.IdCategoria = b.IdCategoria AND p.IdProducto = b.IdProducto;
