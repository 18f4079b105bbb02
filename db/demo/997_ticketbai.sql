-- The site's TicketBAI settings: off, a signing service expected on this machine, Gipuzkoa's
-- QR validation bases. Issuer, software and device values are placeholders of the right form.
INSERT INTO TicketBai (SERVIDOR, PUERTO, HACIENDA, RAZON, NIF, NOMBRE_SOFTWARE,
    VERSION_SOFTWARE, LICENCIA_TBAI, NUMERO_SERIE, GRABA_XML, NIF_SOFTWARE, INDEX_CERTIFICADO,
    MODO_TEST, ENVIA_SERIE_FACTURA, ACTIVADO, ENVIA_HACIENDA, URL_QR, URL_QR_TEST)
VALUES ('127.0.0.1', '8765', 2, 'Restaurante de Pruebas S.L.', 'B00000000', 'KUZ TPV', '3.0',
    'TBAIGI0000000000', 'KUZ0001', 0, 'B11111111', '1', 1, 1, 0, 1,
    'https://tbai.egoitza.gipuzkoa.eus/qr/', 'https://tbai.prep.gipuzkoa.eus/qr/');

INSERT INTO PAISES (NOMBRE, CODISO2) VALUES
    ('ESPAÑA', 'ES'),
    ('FRANCIA', 'FR'),
    ('PORTUGAL', 'PT'),
    ('ALEMANIA', 'DE'),
    ('ITALIA', 'IT'),
    ('REINO UNIDO', 'GB'),
    ('IRLANDA', 'IE'),
    ('PAÍSES BAJOS', 'NL'),
    ('BÉLGICA', 'BE'),
    ('SUIZA', 'CH'),
    ('ESTADOS UNIDOS', 'US'),
    ('MÉXICO', 'MX'),
    ('ARGENTINA', 'AR');
