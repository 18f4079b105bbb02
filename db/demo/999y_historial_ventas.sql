-- The closed history: November 2026 in the restaurant and the bar, closed by a Z every night,
-- for the statistics. Each day the same services (two lunches, two dinners, a room charge, the
-- bar's morning, afternoon and night), with lines left out and units added by the day, a sale
-- origin and segment on most, and now and then a percentage discount, a club discount or a
-- staff or regular-customer discount. Prices are the catalogue's (10 % VAT included).
-- kuz --init-db --demo moves the month to end the day before it runs.
CREATE TEMP TABLE DemoDias (n INTEGER, Dia DATE);
INSERT INTO DemoDias (n, Dia) VALUES
    (1, '2026-11-01'),
    (2, '2026-11-02'),
    (3, '2026-11-03'),
    (4, '2026-11-04'),
    (5, '2026-11-05'),
    (6, '2026-11-06'),
    (7, '2026-11-07'),
    (8, '2026-11-08'),
    (9, '2026-11-09'),
    (10, '2026-11-10'),
    (11, '2026-11-11'),
    (12, '2026-11-12'),
    (13, '2026-11-13'),
    (14, '2026-11-14'),
    (15, '2026-11-15'),
    (16, '2026-11-16'),
    (17, '2026-11-17'),
    (18, '2026-11-18'),
    (19, '2026-11-19'),
    (20, '2026-11-20'),
    (21, '2026-11-21'),
    (22, '2026-11-22'),
    (23, '2026-11-23'),
    (24, '2026-11-24'),
    (25, '2026-11-25'),
    (26, '2026-11-26'),
    (27, '2026-11-27'),
    (28, '2026-11-28'),
    (29, '2026-11-29'),
    (30, '2026-11-30');

CREATE TEMP TABLE DemoServicios (k INTEGER, Departamento INTEGER, Mesa VARCHAR(20),
    Comensales INTEGER, Camarero INTEGER, Hora TIME, HoraCierreTicket TIME, HoraCierre TIME,
    Turno VARCHAR(20), Fp INTEGER, Habitacion VARCHAR(20), Nombre VARCHAR(100));
INSERT INTO DemoServicios (k, Departamento, Mesa, Comensales, Camarero, Hora, HoraCierreTicket,
    HoraCierre, Turno, Fp, Habitacion, Nombre) VALUES
    (1, 1, '3', 2, 1, '13:40:00', '15:05:00', '23:55:00', 'Tarde', 1, '', ''),
    (2, 1, '5', 4, 2, '14:05:00', '15:50:00', '23:55:00', 'Tarde', 2, '', ''),
    (3, 1, '9', 3, 2, '21:00:00', '22:40:00', '23:55:00', 'Noche', 2, '', ''),
    (4, 1, '12', 2, 1, '21:30:00', '23:10:00', '23:55:00', 'Noche', 1, '', ''),
    (5, 1, '14', 1, 2, '20:45:00', '21:40:00', '23:55:00', 'Noche', 4, '101', 'Ana Torres'),
    (6, 2, 'B1', 1, 3, '09:10:00', '09:25:00', '23:58:00', 'Mañana', 1, '', ''),
    (7, 2, 'B2', 2, 4, '18:20:00', '19:05:00', '23:58:00', 'Tarde', 1, '', ''),
    (8, 2, 'B3', 4, 5, '22:15:00', '23:30:00', '23:58:00', 'Noche', 2, '', '');

-- Per day and service: the document's numbers (tickets counted per department, the room charge
-- a delivery note), its origin and segment (the bar's own segment 5; a few without) and its
-- discount.
CREATE TEMP TABLE DemoDocumentos (n INTEGER, k INTEGER, N_Tiquet INTEGER, Albaran INTEGER,
    Origen INTEGER, Segmento INTEGER, Dto DOUBLE PRECISION, DtoClub NUMERIC(19,4),
    DtoPersonal NUMERIC(19,4));
WITH RECURSIVE dia(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM dia WHERE n < 30)
INSERT INTO DemoDocumentos (n, k, N_Tiquet, Albaran, Origen, Segmento, Dto, DtoClub,
    DtoPersonal)
SELECT d.n, s.k,
       CASE WHEN s.k = 5 THEN 0 WHEN s.k < 5 THEN (d.n - 1) * 4 + s.k
            ELSE (d.n - 1) * 3 + s.k - 5 END,
       CASE WHEN s.k = 5 THEN d.n ELSE 0 END,
       CASE WHEN (d.n + s.k) % 6 = 0 THEN 0 WHEN s.k = 5 THEN 2 ELSE 1 + (d.n + s.k) % 5 END,
       CASE WHEN (d.n + s.k) % 6 = 0 THEN 0 WHEN s.k = 5 THEN 1
            WHEN s.Departamento = 1 THEN 1 + (d.n * s.k) % 4
            WHEN (d.n + s.k) % 3 = 0 THEN 5 ELSE 1 + (d.n + s.k) % 2 END,
       CASE WHEN (d.n + s.k) % 10 = 0 THEN 20 WHEN (d.n * s.k) % 13 = 0 THEN 10
            WHEN (d.n + 2 * s.k) % 7 = 0 THEN 15 ELSE 0 END,
       CASE WHEN (d.n + s.k) % 10 <> 0 AND (d.n * s.k) % 13 <> 0
                 AND (d.n + 2 * s.k) % 7 <> 0 AND (2 * d.n + s.k) % 9 = 0 THEN 3.50
            ELSE 0 END,
       CASE WHEN (d.n + s.k) % 10 = 0 THEN 1 WHEN (d.n * s.k) % 13 = 0 THEN 2 ELSE 0 END
FROM dia d CROSS JOIN DemoServicios s;

-- What each service orders (service, position, family, product, units).
INSERT INTO TiraZ (Departamento, Mesa, nMesaOrden, Secuencia, Comensales, Categoria, Codigo,
    Descripcion, N_Tiquet, Albaran, SerieTicket, Camarero, Orden, Unidades, Importe, Dto,
    DtoClub, DtoPersonal, Fecha, Hora, HoraCierreTicket, HoraCierre, FechaHotel, Z, Turno,
    Habitacion, Nombre, Edo, IDKuz, Moneda, Tarifa, FormadePago, Fp0, ID_OrigenVenta,
    ID_SegmentoVenta, lImpreso)
WITH pedido(k, sec, cat, cod, uds) AS (VALUES
    (1, 1, 1, 101, 1), (1, 2, 2, 203, 1), (1, 3, 2, 206, 1), (1, 4, 5, 501, 2), (1, 5, 9, 901, 2),
    (2, 1, 1, 102, 2), (2, 2, 3, 304, 2), (2, 3, 2, 201, 2), (2, 4, 7, 704, 1), (2, 5, 4, 401, 2),
    (2, 6, 9, 903, 3),
    (3, 1, 1, 104, 1), (3, 2, 3, 301, 2), (3, 3, 2, 205, 1), (3, 4, 6, 601, 3), (3, 5, 4, 402, 2),
    (4, 1, 1, 103, 1), (4, 2, 3, 302, 1), (4, 3, 2, 204, 1), (4, 4, 7, 702, 2), (4, 5, 8, 801, 1),
    (5, 1, 2, 206, 1), (5, 2, 5, 502, 1), (5, 3, 4, 403, 1),
    (6, 1, 9, 902, 2), (6, 2, 5, 506, 1),
    (7, 1, 6, 602, 2), (7, 2, 1, 106, 1), (7, 3, 6, 605, 2),
    (8, 1, 8, 802, 3), (8, 2, 8, 804, 2), (8, 3, 5, 505, 5), (8, 4, 7, 705, 2))
SELECT s.Departamento, s.Mesa, 0, l.sec, s.Comensales, l.cat, l.cod, p.Descripcion,
       doc.N_Tiquet, doc.Albaran,
       CASE WHEN doc.N_Tiquet = 0 THEN '' WHEN s.Departamento = 1 THEN 'FS1' ELSE 'FS2' END,
       s.Camarero, 0, l.uds + CASE WHEN (doc.n + l.sec) % 4 = 0 THEN 1 ELSE 0 END, p.Precio,
       doc.Dto, doc.DtoClub, doc.DtoPersonal, d.Dia, s.Hora, s.HoraCierreTicket, s.HoraCierre,
       d.Dia, doc.n, s.Turno, s.Habitacion, s.Nombre, 'Cobrado', '1', 'EUR', 0, s.Fp, s.Fp,
       doc.Origen, doc.Segmento, 1
FROM DemoDocumentos doc
JOIN DemoDias d ON d.n = doc.n
JOIN DemoServicios s ON s.k = doc.k
JOIN pedido l ON l.k = doc.k
JOIN Productos p ON p.IdCategoria = l.cat AND p.IdProducto = l.cod
WHERE l.sec <= 2 OR (doc.n + doc.k + l.sec) % 6 <> 0;

-- What each document was paid, with VAT and without, on every one of its lines: its lines less
-- the percentage (to the cent, halves up), less the club discount. Counted in whole cents, so
-- that both engines round alike.
UPDATE TiraZ SET Imp0Iva = (
    SELECT (CAST(ROUND(SUM(CAST(t.Unidades AS NUMERIC(19,4)) * t.Importe) * 100, 0) AS INTEGER)
                * (100 - CAST(MAX(t.Dto) AS INTEGER)) + 50) / 100 / 100.0 - MAX(t.DtoClub)
    FROM TiraZ t
    WHERE t.Departamento = TiraZ.Departamento AND t.FechaHotel = TiraZ.FechaHotel
      AND t.N_Tiquet = TiraZ.N_Tiquet AND t.Albaran = TiraZ.Albaran);
UPDATE TiraZ SET Imp0 = (CAST(ROUND(Imp0Iva * 100, 0) AS INTEGER) * 20 + 11) / 22 / 100.0,
    Imp1Iva = 0, Imp2Iva = 0, Imp3Iva = 0, Imp4Iva = 0, Hab0 = Habitacion, Nom0 = Nombre,
    FpTips = -1;

-- The next Z of each department follows the month's.
UPDATE Departamentos SET ContadorZ = 30 WHERE IdDepartamento IN (1, 2);

DROP TABLE DemoDocumentos;
DROP TABLE DemoServicios;
DROP TABLE DemoDias;
