-- The day records a Z writes with its move: the takings of each shift, and the day's movement
-- of each article's stock, one row per article and date.
CREATE TABLE VentasDia (
    Departamento INTEGER,
    Fecha DATE,
    Manana NUMERIC(19,4),
    Tarde NUMERIC(19,4),
    Noche NUMERIC(19,4),
    TotalTurnos NUMERIC(19,4)
);
CREATE INDEX IX_VentasDia_Dia ON VentasDia (Departamento, Fecha);

ALTER TABLE Inventario ADD COLUMN DEPARTAMENTO INTEGER;
ALTER TABLE Inventario ADD COLUMN UNIDAD DOUBLE PRECISION DEFAULT 0;
ALTER TABLE Inventario ADD COLUMN ENTRADA DOUBLE PRECISION DEFAULT 0;
ALTER TABLE Inventario ADD COLUMN SALIDA DOUBLE PRECISION DEFAULT 0;
ALTER TABLE Inventario ADD COLUMN EXISTENCIA_INICIAL DOUBLE PRECISION DEFAULT 0;
ALTER TABLE Inventario ADD COLUMN DESCPLATO VARCHAR(100);
ALTER TABLE Inventario ADD COLUMN PRECIO_COSTE NUMERIC(19,4);
DROP INDEX IX_Inventario_Producto;
CREATE UNIQUE INDEX UX_Inventario_Producto ON Inventario (IDCATEGORIA, IDPRODUCTO, Fecha);
