-- The restaurant's cash count of today (kuz --init-db --demo dates it on the day it runs):
-- 87,50 in coins and notes.
INSERT INTO CUADRE_DIA (FK_DPTO, Fecha, Moneda1, Moneda2, Moneda3, Moneda4, Moneda5, Moneda6,
    Moneda7, Moneda8, Moneda9, Moneda10, Moneda11, Moneda12, Moneda13, Moneda14, Moneda15, Total)
VALUES (1, CURRENT_DATE, 0, 0, 0, 0, 0, 1, 2, 0, 1, 1, 1, 1, 0, 0, 0, 87.50);
