-- The demo terminal "1" shows the one-touch cash key and the last charge in the status bar.
INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor, INFORMACION) VALUES
    ('1', 'lBtnCobroEfectivo', '1', 'Tecla de cobro en efectivo de un toque'),
    ('1', 'lVerUltCobro', '1', 'Mostrar el último cobro en la barra de estado');
