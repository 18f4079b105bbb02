-- Statistics view of the closed ticket lines (the least form: later statistics work widens
-- it keeping these columns).
CREATE VIEW Base_Esta AS
SELECT Categoria AS categoria, Codigo AS codigo, Departamento, Unidades, Importe, Descripcion,
       FechaHotel
FROM TiraZ;
