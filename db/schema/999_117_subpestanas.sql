-- A sub-panel row names its own panel and carries what the panel editor and the sub-panel
-- window write. Each number is taken once under a parent, so two terminals adding a
-- sub-panel at once cannot both give the same page: duplicates an older site may hold go
-- first, the lowest Orden kept, then rows alike in every column are folded into one.
DELETE FROM SubPestanas
WHERE EXISTS (SELECT 1 FROM SubPestanas t
              WHERE t.IdDepartamento = SubPestanas.IdDepartamento
                AND t.IdCodigoPestanaPadre = SubPestanas.IdCodigoPestanaPadre
                AND t.IdCodigoSubPestana = SubPestanas.IdCodigoSubPestana
                AND (COALESCE(t.Orden, -2147483647) < COALESCE(SubPestanas.Orden, -2147483647)
                     OR (COALESCE(t.Orden, -2147483647) = COALESCE(SubPestanas.Orden, -2147483647)
                         AND COALESCE(t.Grupo, -2147483647)
                             < COALESCE(SubPestanas.Grupo, -2147483647))));
CREATE TABLE SubPestanasUnicas (
    IdDepartamento INTEGER,
    IdCodigoPestanaPadre INTEGER,
    IdCodigoSubPestana INTEGER,
    Orden INTEGER,
    Grupo INTEGER
);
INSERT INTO SubPestanasUnicas (IdDepartamento, IdCodigoPestanaPadre, IdCodigoSubPestana, Orden,
    Grupo)
SELECT DISTINCT IdDepartamento, IdCodigoPestanaPadre, IdCodigoSubPestana, Orden, Grupo
FROM SubPestanas WHERE IdCodigoSubPestana IS NOT NULL;
DELETE FROM SubPestanas WHERE IdCodigoSubPestana IS NOT NULL;
INSERT INTO SubPestanas (IdDepartamento, IdCodigoPestanaPadre, IdCodigoSubPestana, Orden, Grupo)
SELECT IdDepartamento, IdCodigoPestanaPadre, IdCodigoSubPestana, Orden, Grupo
FROM SubPestanasUnicas;
DROP TABLE SubPestanasUnicas;

ALTER TABLE SubPestanas ADD COLUMN IdCodigoPestana INTEGER;
ALTER TABLE SubPestanas ADD COLUMN Descripcion VARCHAR(50);
ALTER TABLE SubPestanas ADD COLUMN Etiqueta VARCHAR(100);
ALTER TABLE SubPestanas ADD COLUMN CFondo INTEGER;
ALTER TABLE SubPestanas ADD COLUMN CTexto INTEGER;
ALTER TABLE SubPestanas ADD COLUMN EsGrupo SMALLINT DEFAULT 1;

CREATE UNIQUE INDEX UX_SubPestanas_Numero
    ON SubPestanas (IdDepartamento, IdCodigoPestanaPadre, IdCodigoSubPestana);
