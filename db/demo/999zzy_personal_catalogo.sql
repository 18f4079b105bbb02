-- The month's staff and stock, beside the closed history: what each Z stored of production and
-- costs, the attendance of the bar's staff and the administrator, the closings and drawer
-- openings each terminal logged, the stock counts of a few drinks, two lines taken back in the
-- restaurant and one ticket closed at nothing at the bar.

-- The staff who clock in are back-office users too, without a password (so none of them logs
-- in): users 3 to 5 follow admin and caja, the same codes as the waiters Jorge, Lucía and
-- Carmen, so the attendance's code names the same person as a waiter and as a user.
INSERT INTO Usuarios (Usuario, Password, Nivel, Nombre, PrecioCostePersonal) VALUES
('jorge', NULL, 0, 'Jorge Martín', 12.50),
('lucia', NULL, 0, 'Lucía Gómez', 11.75),
('carmen', NULL, 0, 'Carmen Ruiz', 12.00);
UPDATE Usuarios SET PrecioCostePersonal = 18.00 WHERE Usuario = 'admin';

-- One stay a day each: Lucía and Carmen leave after midnight; Carmen's last night is still open.
CREATE TEMP TABLE DemoTurnos (Usuario VARCHAR(50), Departamento INTEGER, Entrada TIME,
    Salida TIME, Turno VARCHAR(10));
INSERT INTO DemoTurnos (Usuario, Departamento, Entrada, Salida, Turno) VALUES
    ('admin', 1, '10:00:00', '18:05:30', 'Mañana'),
    ('jorge', 2, '08:55:20', '16:05:40', 'Mañana'),
    ('lucia', 2, '16:00:00', '00:30:00', 'Tarde'),
    ('carmen', 2, '19:30:00', '02:15:00', 'Noche');
INSERT INTO ControlPresencia (FK_Departamento, FK_Camarero, Fecha, HoraEntrada, HoraSalida, Turno)
SELECT t.Departamento, u.IdUsuario, d.FechaHotel, t.Entrada,
       CASE WHEN t.Usuario = 'carmen' AND d.Z = 30 THEN '00:00:00' ELSE t.Salida END, t.Turno
FROM (SELECT DISTINCT FechaHotel, Z FROM TiraZ WHERE Departamento = 2) d
CROSS JOIN DemoTurnos t
JOIN Usuarios u ON u.Usuario = t.Usuario;
DROP TABLE DemoTurnos;

-- Each Z's production row: the day's takings, raw material at 32 % of them, the day's staff and
-- now and then an invitation; the profit what is left, so that a slow day loses. Counted in
-- whole cents, so that both engines round alike.
CREATE TEMP TABLE DemoProduccion (Departamento INTEGER, Fecha DATE, Z INTEGER,
    Produccion INTEGER, Invitaciones INTEGER, MateriaPrima INTEGER, Personal INTEGER);
INSERT INTO DemoProduccion (Departamento, Fecha, Z, Produccion, Invitaciones, MateriaPrima,
    Personal)
SELECT Departamento, FechaHotel, Z,
       CAST(ROUND(SUM(CAST(Unidades AS NUMERIC(19,4)) * Importe) * 100, 0) AS INTEGER), 0, 0,
       CASE WHEN Departamento = 1 THEN 21000 ELSE 13000 END
FROM TiraZ
GROUP BY Departamento, FechaHotel, Z;
UPDATE DemoProduccion SET MateriaPrima = Produccion * 32 / 100,
    Invitaciones = CASE WHEN Z % 5 = 0 THEN 450 ELSE 0 END;
INSERT INTO TotalProducciones (Departamento, Fecha, Produccion, Invitaciones, CosteMateriaPrima,
    CostePersonal, BeneficioEuros, BeneficioPorcentage)
SELECT Departamento, Fecha, Produccion / 100.0, Invitaciones / 100.0, MateriaPrima / 100.0,
       Personal / 100.0, (Produccion - Invitaciones - MateriaPrima - Personal) / 100.0,
       CASE WHEN Produccion = 0 THEN 0
            ELSE (Produccion - Invitaciones - MateriaPrima - Personal) * 10000 / Produccion
                 / 100.0 END
FROM DemoProduccion;

-- The closings and drawer openings each terminal logged: a Z every night in each department
-- (an X before it every seventh day in the restaurant), the drawer at the bar's first ticket
-- and at the restaurant's lunch.
INSERT INTO Operaciones_Usuarios (Fecha, Hora, Operacion, Departamento, Total, Camarero, Mesa,
    Articulo, Familia, Unidades, Ticket)
SELECT Fecha, '23:56:00', 'REPORT Z', Departamento, 1, 1, '0', 0, 0, 0, 0
FROM DemoProduccion WHERE Departamento = 1;
INSERT INTO Operaciones_Usuarios (Fecha, Hora, Operacion, Departamento, Total, Camarero, Mesa,
    Articulo, Familia, Unidades, Ticket)
SELECT Fecha, '23:59:10', 'REPORT Z', Departamento, 1, 1, '0', 0, 0, 0, 0
FROM DemoProduccion WHERE Departamento = 2;
INSERT INTO Operaciones_Usuarios (Fecha, Hora, Operacion, Departamento, Total, Camarero, Mesa,
    Articulo, Familia, Unidades, Ticket)
SELECT Fecha, '16:30:45', 'REPORT X', 1, 1, 1, '0', 0, 0, 0, 0
FROM DemoProduccion WHERE Departamento = 1 AND Z % 7 = 0;
INSERT INTO Operaciones_Usuarios (Fecha, Hora, Operacion, Departamento, Total, Camarero, Mesa)
SELECT Fecha, '15:05:20', 'APERTURA CAJON', Departamento, 1, 1, '0'
FROM DemoProduccion WHERE Departamento = 1;
INSERT INTO Operaciones_Usuarios (Fecha, Hora, Operacion, Departamento, Total, Camarero, Mesa)
SELECT Fecha, '09:25:30', 'APERTURA CAJON', Departamento, 1, 3, '0'
FROM DemoProduccion WHERE Departamento = 2;
DROP TABLE DemoProduccion;

-- Two lines taken back in the restaurant, each a line of its own with units -1 beside one more
-- unit on the line it corrects, so that no ticket's amount changes: María's second course at
-- table 5 on the 7th, the administrator's first at table 12 on the 20th. Each is logged.
UPDATE TiraZ SET Unidades = Unidades + 1
WHERE Departamento = 1 AND ((Mesa = '5' AND Z = 7 AND Secuencia = 2)
    OR (Mesa = '12' AND Z = 20 AND Secuencia = 1));
INSERT INTO TiraZ (Departamento, Mesa, nMesaOrden, Secuencia, Comensales, Categoria, Codigo,
    Descripcion, N_Tiquet, Albaran, SerieTicket, Camarero, Orden, Unidades, Importe, Dto,
    DtoClub, DtoPersonal, Fecha, Hora, HoraCierreTicket, HoraCierre, FechaHotel, Z, Turno,
    Habitacion, Nombre, Edo, IDKuz, Moneda, Tarifa, FormadePago, Fp0, Imp0, Imp0Iva, Imp1Iva,
    Imp2Iva, Imp3Iva, Imp4Iva, Hab0, Nom0, FpTips, ID_OrigenVenta, ID_SegmentoVenta, lImpreso)
SELECT Departamento, Mesa, nMesaOrden, 9, Comensales, Categoria, Codigo, Descripcion, N_Tiquet,
       Albaran, SerieTicket, Camarero, Orden, -1, Importe, Dto, DtoClub, DtoPersonal, Fecha,
       Hora, HoraCierreTicket, HoraCierre, FechaHotel, Z, Turno, Habitacion, Nombre, Edo, IDKuz,
       Moneda, Tarifa, FormadePago, Fp0, Imp0, Imp0Iva, Imp1Iva, Imp2Iva, Imp3Iva, Imp4Iva, Hab0,
       Nom0, FpTips, ID_OrigenVenta, ID_SegmentoVenta, lImpreso
FROM TiraZ
WHERE Departamento = 1 AND ((Mesa = '5' AND Z = 7 AND Secuencia = 2)
    OR (Mesa = '12' AND Z = 20 AND Secuencia = 1));
INSERT INTO Operaciones_Usuarios (Fecha, Hora, Operacion, Departamento, Total, Camarero, Mesa,
    Articulo, Familia, Unidades, Ticket)
SELECT FechaHotel, Hora, 'ANULACION LINEA', Departamento, 1, Camarero, Mesa, Codigo, Categoria,
       1, N_Tiquet
FROM TiraZ WHERE Departamento = 1 AND Secuencia = 9 AND Unidades < 0;

-- A coffee on the house at the bar on the last morning: a ticket of its own closed at nothing,
-- paid 0 in cash.
INSERT INTO TiraZ (Departamento, Mesa, nMesaOrden, Secuencia, Comensales, Categoria, Codigo,
    Descripcion, N_Tiquet, Albaran, SerieTicket, Camarero, Orden, Unidades, Importe, Dto,
    DtoClub, DtoPersonal, Fecha, Hora, HoraCierreTicket, HoraCierre, FechaHotel, Z, Turno,
    Habitacion, Nombre, Edo, IDKuz, Moneda, Tarifa, FormadePago, Fp0, Imp0, Imp0Iva, Imp1Iva,
    Imp2Iva, Imp3Iva, Imp4Iva, Hab0, Nom0, FpTips, ID_OrigenVenta, ID_SegmentoVenta, lImpreso)
SELECT Departamento, 'B1', 0, 1, 1, 9, 901, 'Café solo', MAX(N_Tiquet) + 1, 0, 'FS2', 3, 0, 1,
       0, 0, 0, 0, FechaHotel, '10:40:00', '10:45:00', '23:58:00', FechaHotel, Z, 'Mañana', '',
       '', 'Cobrado', '1', 'EUR', 0, 1, 1, 0, 0, 0, 0, 0, 0, '', '', -1, 0, 0, 1
FROM TiraZ WHERE Departamento = 2 AND Z = 30
GROUP BY Departamento, FechaHotel, Z;

-- The stock counts of a few drinks on the first and the fifteenth, as the products window
-- books them: what there was, what came in, what was sold, what is left and its value.
CREATE TEMP TABLE DemoExistencias (Categoria INTEGER, Producto INTEGER, Inicial INTEGER,
    Entrada INTEGER, Salida INTEGER);
INSERT INTO DemoExistencias (Categoria, Producto, Inicial, Entrada, Salida) VALUES
    (5, 501, 48, 24, 30), (5, 505, 36, 0, 14), (8, 801, 6, 2, 3), (8, 804, 4, 0, 1),
    (9, 901, 200, 100, 160);
INSERT INTO Inventario (IDCATEGORIA, IDPRODUCTO, Fecha, HORA, DEPARTAMENTO, DESCPLATO,
    EXISTENCIA_INICIAL, ENTRADA, SALIDA, EXISTENCIA_FINAL, PRECIO_COSTE)
SELECT e.Categoria, e.Producto, d.FechaHotel, '09:00:00', 2, p.Descripcion, e.Inicial, e.Entrada,
       e.Salida, e.Inicial + e.Entrada - e.Salida,
       p.PrecioCoste * (e.Inicial + e.Entrada - e.Salida)
FROM DemoExistencias e
JOIN Productos p ON p.IdCategoria = e.Categoria AND p.IdProducto = e.Producto
CROSS JOIN (SELECT DISTINCT FechaHotel FROM TiraZ WHERE Departamento = 2 AND Z IN (1, 15)) d;
DROP TABLE DemoExistencias;
