-- The languages a ticket's copy can be printed in, numbered as the translation dictionary's
-- columns (Idiomas.Idioma1 to Idioma5). The picker offers the first three.
INSERT INTO TiposIdioma (COD_IDIOMA, DESCRIPCION) VALUES
    (1, 'Español'),
    (2, 'Inglés'),
    (3, 'Francés'),
    (4, 'Italiano'),
    (5, 'Catalán');
