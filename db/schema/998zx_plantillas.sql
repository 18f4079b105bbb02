-- Saved option pages: the sample's colours of the editor a template was saved from (full colour
-- values 0xRRGGBB; a combination template always 15 and 1), each button's free description, and
-- the product a combination page was saved for.
ALTER TABLE Plantillas ADD COLUMN cFondo INTEGER;
ALTER TABLE Plantillas ADD COLUMN cTexto INTEGER;
ALTER TABLE PlantillaAtributos ADD COLUMN DescLibre SMALLINT DEFAULT 0;
ALTER TABLE PlantillaCombinados ADD COLUMN cFondo INTEGER;
ALTER TABLE PlantillaCombinados ADD COLUMN cTexto INTEGER;
ALTER TABLE ProductosPlantillaCombinados ADD COLUMN IdCategoria INTEGER;
ALTER TABLE ProductosPlantillaCombinados ADD COLUMN IdProducto INTEGER;

-- A template's name is unique within its kind, so a replace deletes one template. Names an older
-- site saved twice keep the first template under the name; later ones get their key appended
-- (a combination template's buttons stay with the first, whose name they carry).
UPDATE Plantillas SET Descripcion = SUBSTR(Descripcion, 1, 85) || ' ('
    || CAST(IdCodPlantilla AS VARCHAR(12)) || ')'
WHERE EXISTS (SELECT 1 FROM Plantillas p WHERE p.Descripcion = Plantillas.Descripcion
    AND p.IdCodPlantilla < Plantillas.IdCodPlantilla);
UPDATE PlantillaCombinados SET Descripcion = SUBSTR(Descripcion, 1, 85) || ' ('
    || CAST(ID AS VARCHAR(12)) || ')'
WHERE EXISTS (SELECT 1 FROM PlantillaCombinados p WHERE p.Descripcion = PlantillaCombinados.Descripcion
    AND p.ID < PlantillaCombinados.ID);
CREATE UNIQUE INDEX UX_Plantillas_Descripcion ON Plantillas (Descripcion);
CREATE UNIQUE INDEX UX_PlantillaCombinados_Descripcion ON PlantillaCombinados (Descripcion);
