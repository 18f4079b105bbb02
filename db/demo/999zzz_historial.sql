-- The ticket history browser's two cases on the month's last night: the restaurant's last
-- ticket was an espresso asked "sin azúcar" among its dishes, paid 30,00 in cash and 12,50 by
-- Visa. It keeps its number and service (table, waiter, shift, times, origin and segment).
CREATE TEMP TABLE DemoUltimo AS
SELECT * FROM TiraZ
WHERE ID = (SELECT MIN(t.ID) FROM TiraZ t
            WHERE t.Departamento = 1 AND t.Albaran = 0
              AND t.FechaHotel = (SELECT MAX(FechaHotel) FROM TiraZ WHERE Departamento = 1)
              AND t.N_Tiquet = (SELECT MAX(N_Tiquet) FROM TiraZ WHERE Departamento = 1));

DELETE FROM TiraZ
WHERE Departamento = 1 AND Albaran = 0 AND N_Tiquet = (SELECT N_Tiquet FROM DemoUltimo)
  AND FechaHotel = (SELECT FechaHotel FROM DemoUltimo);

INSERT INTO TiraZ (Departamento, Mesa, nMesaOrden, Secuencia, Comensales, Categoria, Codigo,
    Descripcion, "Desc", N_Tiquet, Albaran, SerieTicket, Camarero, Orden, Unidades, Importe, Dto,
    DtoClub, DtoPersonal, Fecha, Hora, HoraCierreTicket, HoraCierre, FechaHotel, Z, Turno,
    Habitacion, Nombre, Edo, IDKuz, Moneda, Tarifa, FormadePago, Fp0, Imp0, Imp0Iva, Fp1, Imp1,
    Imp1Iva, Imp2Iva, Imp3Iva, Imp4Iva, FpTips, ID_OrigenVenta, ID_SegmentoVenta, lImpreso)
WITH pedido(sec, cat, cod, nota) AS (VALUES
    (1, 2, 201, NULL), (2, 2, 202, NULL), (3, 9, 902, NULL), (4, 9, 901, 'sin azúcar'))
SELECT 1, u.Mesa, 0, l.sec, 2, l.cat, l.cod, p.Descripcion, l.nota, u.N_Tiquet, 0,
       u.SerieTicket, u.Camarero, 0, 1, p.Precio, 0, 0, 0, u.Fecha, u.Hora, u.HoraCierreTicket,
       u.HoraCierre, u.FechaHotel, u.Z, u.Turno, NULL, NULL, 'Cobrado', '1', 'EUR', 0, 1, 1,
       27.27, 30.00, 2, 11.36, 12.50, 0, 0, 0, -1, u.ID_OrigenVenta, u.ID_SegmentoVenta, 1
FROM pedido l
CROSS JOIN DemoUltimo u
JOIN Productos p ON p.IdCategoria = l.cat AND p.IdProducto = l.cod;

DROP TABLE DemoUltimo;
