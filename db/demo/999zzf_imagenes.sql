-- The demo terminal's images folder: the folder "imagenes" of the program folder, whose
-- sub-folders "bebidas" and "postres" hold the pictures that the picture picker offers. The
-- demo set-up makes the path whole once it has copied the pictures there.
INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor, INFORMACION) VALUES
    ('1', 'lRutaImagenes', 'imagenes\', 'Carpeta de las imágenes');
