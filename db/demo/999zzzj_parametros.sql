-- The demo's configuration row fills every box of the parameters dialog: no kitchen-message
-- article, a room number of three digits on the room cards, no breakfast article.
UPDATE Configuracion SET FamiliaMensaje = '0', ArticuloMensaje = '0', LongHab = 3,
    ArticuloDes = 0, FamiliaDes = 0, RutaFicheroDatisa = '', ImagenBloqueo = '';
