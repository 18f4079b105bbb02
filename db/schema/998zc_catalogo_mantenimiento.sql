-- What the families and products windows keep beyond the sales columns: the family's custom
-- colour, kitchen printers and production department; the product's serving prices and costs,
-- unit of measure and dates; the units list, the change stamps and the tariff names.
ALTER TABLE Categorias ADD COLUMN Personalizado SMALLINT DEFAULT 0;
ALTER TABLE Categorias ADD COLUMN RGBFondoR INTEGER DEFAULT 0;
ALTER TABLE Categorias ADD COLUMN RGBFondoG INTEGER DEFAULT 0;
ALTER TABLE Categorias ADD COLUMN RGBFondoB INTEGER DEFAULT 0;
ALTER TABLE Categorias ADD COLUMN Impresora1 VARCHAR(100);
ALTER TABLE Categorias ADD COLUMN Impresora2 VARCHAR(100);
ALTER TABLE Categorias ADD COLUMN Impresora3 VARCHAR(100);
ALTER TABLE Categorias ADD COLUMN Impresora4 VARCHAR(100);
ALTER TABLE Categorias ADD COLUMN DptoProduccion INTEGER DEFAULT 0;

ALTER TABLE Productos ADD COLUMN Precio_Chupito NUMERIC(19,4) DEFAULT 0;
ALTER TABLE Productos ADD COLUMN Precio_Copa NUMERIC(19,4) DEFAULT 0;
ALTER TABLE Productos ADD COLUMN Precio_Botella NUMERIC(19,4) DEFAULT 0;
ALTER TABLE Productos ADD COLUMN Coste_Chupito NUMERIC(19,4) DEFAULT 0;
ALTER TABLE Productos ADD COLUMN Coste_Botella NUMERIC(19,4) DEFAULT 0;
ALTER TABLE Productos ADD COLUMN PrecioKG NUMERIC(19,4) DEFAULT 0;
ALTER TABLE Productos ADD COLUMN ActComen SMALLINT DEFAULT 0;
ALTER TABLE Productos ADD COLUMN Tarifafija SMALLINT DEFAULT 0;
ALTER TABLE Productos ADD COLUMN UnidadMedida INTEGER;
ALTER TABLE Productos ADD COLUMN Fecha_Alta DATE;
ALTER TABLE Productos ADD COLUMN Fecha_Modificado DATE;
ALTER TABLE Productos ADD COLUMN InfoPlato TEXT;

-- One tariff row per family, product and department: the save writes by the key, so the
-- duplicates two terminals could leave before are dropped first, keeping the oldest row.
DELETE FROM Tarifas_Escandallo
WHERE EXISTS (SELECT 1 FROM Tarifas_Escandallo t
              WHERE t.Categoria = Tarifas_Escandallo.Categoria
                AND t.Producto = Tarifas_Escandallo.Producto
                AND t.FK_IDDepartamento = Tarifas_Escandallo.FK_IDDepartamento
                AND t.IdTarifa < Tarifas_Escandallo.IdTarifa);
CREATE UNIQUE INDEX UX_Tarifas_Escandallo
    ON Tarifas_Escandallo (Categoria, Producto, FK_IDDepartamento);

CREATE TABLE Unidad_Medida (
    ID INTEGER NOT NULL PRIMARY KEY,
    Unidad VARCHAR(50)
);

-- The day each catalogue table last changed.
CREATE TABLE Actu_Tablas (
    TABLA VARCHAR(50) NOT NULL PRIMARY KEY,
    Modificado DATE
);
INSERT INTO Actu_Tablas (TABLA, Modificado) VALUES ('CATEGORIAS', NULL);
INSERT INTO Actu_Tablas (TABLA, Modificado) VALUES ('PRODUCTOS', NULL);

ALTER TABLE Configuracion ADD COLUMN TextoTarifa0 VARCHAR(50);
ALTER TABLE Configuracion ADD COLUMN TextoTarifa1 VARCHAR(50);
ALTER TABLE Configuracion ADD COLUMN TextoTarifa2 VARCHAR(50);
ALTER TABLE Configuracion ADD COLUMN TextoTarifa3 VARCHAR(50);
ALTER TABLE Configuracion ADD COLUMN TextoTarifa4 VARCHAR(50);
ALTER TABLE Configuracion ADD COLUMN TextoTarifa5 VARCHAR(50);
ALTER TABLE Configuracion ADD COLUMN TextoTarifa6 VARCHAR(50);
ALTER TABLE Configuracion ADD COLUMN TextoTarifa7 VARCHAR(50);
ALTER TABLE Configuracion ADD COLUMN TextoTarifa8 VARCHAR(50);
