-- The ticket history browser's two cases on the month's last night: one more restaurant ticket,
-- its espresso asked "sin azúcar", paid 30,00 in cash and 12,50 by Visa. Its service (table,
-- waiter, shift, times) is the night's last restaurant ticket's.
CREATE TEMP TABLE DemoUltimo AS
SELECT * FROM TiraZ
WHERE ID = (SELECT MAX(ID) FROM TiraZ
            WHERE Departamento = 1 AND N_Tiquet > 0 AND Albaran = 0
              AND FechaHotel = (SELECT MAX(FechaHotel) FROM TiraZ));

INSERT INTO TiraZ (Departamento, Mesa, nMesaOrden, Secuencia, Comensales, Categoria, Codigo,
    Descripcion, "Desc", N_Tiquet, Albaran, SerieTicket, Camarero, Orden, Unidades, Importe, Dto,
    DtoClub, DtoPersonal, Fecha, Hora, HoraCierreTicket, HoraCierre, FechaHotel, Z, Turno,
    Habitacion, Nombre, Edo, IDKuz, Moneda, Tarifa, FormadePago, Fp0, Imp0, Imp0Iva, Fp1, Imp1,
    Imp1Iva, Imp2Iva, Imp3Iva, Imp4Iva, FpTips, lImpreso)
WITH pedido(sec, cat, cod, nota) AS (VALUES
    (1, 2, 201, NULL), (2, 2, 202, NULL), (3, 9, 902, NULL), (4, 9, 901, 'sin azúcar'))
SELECT 1, u.Mesa, 0, l.sec, 2, l.cat, l.cod, p.Descripcion, l.nota,
       (SELECT MAX(N_Tiquet) + 1 FROM TiraZ WHERE Departamento = 1), 0, 'FS1', u.Camarero, 0, 1,
       p.Precio, 0, 0, 0, u.Fecha, u.Hora, u.HoraCierreTicket, u.HoraCierre, u.FechaHotel, u.Z,
       u.Turno, NULL, NULL, 'Cobrado', '1', 'EUR', 0, 1, 1, 27.27, 30.00, 2, 11.36, 12.50, 0, 0,
       0, -1, 1
FROM pedido l
CROSS JOIN DemoUltimo u
JOIN Productos p ON p.IdCategoria = l.cat AND p.IdProducto = l.cod;

DROP TABLE DemoUltimo;
