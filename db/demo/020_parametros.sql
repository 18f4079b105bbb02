-- The parameters of the demo terminal "1". More than six rows: the terminal is not seeded
-- from Orbanza.INI; every other key is created with "0" at its first start.
INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor, INFORMACION) VALUES
    ('1', 'nCodDpto', '1', 'Departamento del terminal'),
    ('1', 'cImpuesto', 'I.V.A.', 'Nombre del impuesto en tickets y facturas'),
    ('1', 'lIdiomaActual', '1', 'Idioma de la pantalla (1 español)'),
    ('1', 'lPedirUserArranque', '0', 'Pedir usuario al arrancar'),
    ('1', 'lCompruebaUnidadRed', '0', 'Conectar la unidad de red al arrancar'),
    ('1', 'lGeneraTop40', '0', 'Regenerar la pestaña de más vendidos al arrancar'),
    ('1', 'lActivaTarifasTurno', '0', 'Cambiar la tarifa por horas'),
    ('1', 'lLaser', '0', 'Tickets en impresora láser'),
    ('1', 'lTamañoFuente', '7', 'Tamaño de la fuente de la pantalla'),
    ('1', 'lTamañoNumeros', '7', 'Tamaño de los números'),
    ('1', 'lTimerActualizaMesas', '1', 'Refrescar las mesas abiertas'),
    ('1', 'lTiempoRefrescoMesa', '4000', 'Intervalo del refresco de mesas (ms)'),
    ('1', 'lIPServer', '127.0.0.1', 'Servidor de terminales portátiles'),
    ('1', 'lPuertoServer', '9100', 'Puerto del servidor de terminales portátiles'),
    ('1', 'lQuensa', '0', NULL),
    ('1', 'lBloqueaMantenimientos', '0', NULL),
    ('1', 'lBloqueaTodoMenosTickets', '0', NULL),
    ('1', 'lBloqueaTodoMenosEstadistica', '0', NULL),
    ('1', 'lControlPresencia', '0', NULL);
