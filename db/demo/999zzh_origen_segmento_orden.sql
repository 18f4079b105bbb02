-- The demo lists origins and segments in the order of their codes.
UPDATE Tipos_Origen SET Orden = ID;
UPDATE Tipos_Segmento SET Orden = ID;
