-- A return at the bar: on the 12th one more of the afternoon's first drink at B2 was poured
-- than asked for and taken back, a line of its own with units -1. The ticket's amount and its
-- payment stay as they were.
UPDATE TiraZ SET Unidades = Unidades + 1
WHERE Departamento = 2 AND Mesa = 'B2' AND Z = 12 AND Secuencia = 1;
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
WHERE Departamento = 2 AND Mesa = 'B2' AND Z = 12 AND Secuencia = 1;
