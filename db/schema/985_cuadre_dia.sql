-- The day cash count: the pieces counted of each denomination (1 cent to 500 euros) and the
-- counted amount, one row per business date and department.
CREATE TABLE CUADRE_DIA (
    FK_DPTO INTEGER NOT NULL,
    Fecha DATE NOT NULL,
    Moneda1 INTEGER, Moneda2 INTEGER, Moneda3 INTEGER, Moneda4 INTEGER, Moneda5 INTEGER,
    Moneda6 INTEGER, Moneda7 INTEGER, Moneda8 INTEGER, Moneda9 INTEGER, Moneda10 INTEGER,
    Moneda11 INTEGER, Moneda12 INTEGER, Moneda13 INTEGER, Moneda14 INTEGER, Moneda15 INTEGER,
    Total NUMERIC(19,4),
    PRIMARY KEY (Fecha, FK_DPTO)
);
