-- Translations of the program's printed texts: one row per source text, one column per language
-- (1 Spanish, 2 English, 3 French, 4 Italian, 5 Catalan). NULL or '' means "no translation".
CREATE TABLE Idiomas (
    Texto TEXT NOT NULL,
    Idioma1 TEXT,
    Idioma2 TEXT,
    Idioma3 TEXT,
    Idioma4 TEXT,
    Idioma5 TEXT,
    CONSTRAINT UQ_Idiomas_Texto UNIQUE (Texto)
);
