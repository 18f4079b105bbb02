-- The drawer pulse of the demo site's printers (ESC p 0 25 250).
UPDATE Configuracion SET Cajon = '27 112 0 25 250';
