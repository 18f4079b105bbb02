-- One row per terminal and key. A site may hold repeated rows (the seeding import and "Añadir"
-- could double a key): each terminal reads the first of them by ID, so that row stays and the
-- others go before the index keeps them from coming back.
DELETE FROM Parametros_KUZ WHERE EXISTS (SELECT 1 FROM Parametros_KUZ p
    WHERE p.IDKuz = Parametros_KUZ.IDKuz AND p.Parametro = Parametros_KUZ.Parametro
    AND p.ID < Parametros_KUZ.ID);
CREATE UNIQUE INDEX UX_Parametros_KUZ_Clave ON Parametros_KUZ (IDKuz, Parametro);
