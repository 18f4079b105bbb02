-- The configuration row of the demo site. The super-user code is 1234 (stored as its hash).
INSERT INTO Configuracion (cFrontInput, cFrontOutput, cFrontPara, CambioEuro, Cajon, Direccion,
    NIF, TiempoActualizaMesas, Idioma1, Idioma2, Idioma3, Idioma4, TextoDonativo,
    ActivaConexionFrontSQL, RutaPeticionCashlogy, RutaRespuestaCashlogy, RutaGuardadoCashlogy,
    PwdSuperUSer, NomHotel, ChrInicioTarjCamarero, ChrFinTarjCamarero, LongTarjCamarero)
VALUES ('', '', '', 166.386, '', 'Calle Mayor 1, 28013 Madrid', 'B00000000', 5,
    'Inglés', 'Francés', 'Italiano', 'Catalán', 'Donativo solidario', 0, '', '', '',
    '$argon2id$v=19$m=65536,t=2,p=1$Lb7rfGSO4HiZJ6PRhzx36w$LVL5ONymgAyaN0S1/X47Emn41Wto0s1ejZ/s3wqcBvY',
    'Restaurante Demo KUZ', NULL, NULL, NULL);
