-- Stock families, the unit of a stock article, and a stock movement's article, quantities and
-- unit. A day holds one movement per department and article: two terminals recording the same
-- article write one row, so the closing's raw-material cost counts it once.
CREATE TABLE ALM_Familias (
    IdFamilia INTEGER NOT NULL PRIMARY KEY,
    Descripcion VARCHAR(100)
);

ALTER TABLE ALM_ARTICULOS ADD COLUMN Unidad VARCHAR(50);

ALTER TABLE ALM_EntSal ADD COLUMN IdFamilia INTEGER;
ALTER TABLE ALM_EntSal ADD COLUMN IdPlato INTEGER;
ALTER TABLE ALM_EntSal ADD COLUMN DescPlato VARCHAR(100);
ALTER TABLE ALM_EntSal ADD COLUMN Entrada NUMERIC(19,4) DEFAULT 0;
ALTER TABLE ALM_EntSal ADD COLUMN Salida NUMERIC(19,4) DEFAULT 0;
ALTER TABLE ALM_EntSal ADD COLUMN Unidad VARCHAR(50);
CREATE UNIQUE INDEX UX_ALM_EntSal_Articulo
    ON ALM_EntSal (Fecha, Id_Departamento, IdFamilia, IdPlato);
