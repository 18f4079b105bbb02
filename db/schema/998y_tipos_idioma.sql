-- The languages a copy of a ticket can be printed in. The code is the language's number in the
-- translation dictionary (Idiomas.Idioma1 to Idioma5), which the print takes as it stands.
CREATE TABLE TiposIdioma (
    COD_IDIOMA SMALLINT NOT NULL PRIMARY KEY,
    DESCRIPCION VARCHAR(50)
);
