-- Per-terminal parameters: one row per terminal and key is what the program writes; the
-- table does not enforce it (the seeding import can double rows).
CREATE TABLE Parametros_KUZ (
    ID IDENTITY,
    IDKuz VARCHAR(50),
    Parametro VARCHAR(100),
    Valor TEXT,
    INFORMACION TEXT
);
CREATE INDEX IX_Parametros_KUZ_IDKuz ON Parametros_KUZ (IDKuz);
