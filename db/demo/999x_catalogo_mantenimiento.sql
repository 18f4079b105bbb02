-- Units of measure, the names of the first three tariffs and the catalogue's change stamps.
INSERT INTO Unidad_Medida (ID, Unidad) VALUES
    (1, 'Unidad'),
    (2, 'Kg'),
    (3, 'Litro');

UPDATE Configuracion SET TextoTarifa0 = 'Normal', TextoTarifa1 = 'Terraza', TextoTarifa2 = 'Noche';

UPDATE Actu_Tablas SET Modificado = '2026-01-02' WHERE TABLA IN ('CATEGORIAS', 'PRODUCTOS');
