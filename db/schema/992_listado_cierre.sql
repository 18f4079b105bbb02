-- What the closing listings read of the closed days: one row per credit document of TiraZ and
-- the tips of each ticket with the form of the slot that carried them, each with its hotel
-- date.
CREATE VIEW cAbonosZ AS
SELECT Departamento, MIN(FechaHotel) AS FechaHotel, MIN(Turno) AS Turno, Z, N_Tiquet,
       SUM(Unidades * Importe) AS Total
FROM TiraZ
WHERE TicketAbona <> 0
GROUP BY Departamento, Z, N_Tiquet;

CREATE VIEW Tips_FPagoZ AS
SELECT t.Departamento AS Departamento,
       t.Fechahotel AS Fechahotel,
       t.Turno AS Turno,
       t.Z AS Z,
       t.N_Tiquet AS N_Tiquet,
       t.Tips AS Tips,
       t.FPago_Tips AS FPago_Tips,
       f.Descripcion AS Descripcion
FROM (SELECT Departamento, Z, N_Tiquet, MIN(FechaHotel) AS Fechahotel, MIN(Turno) AS Turno,
             MIN(Tips) AS Tips,
             MIN(CASE FpTips WHEN 0 THEN Fp0 WHEN 1 THEN Fp1 WHEN 2 THEN Fp2 WHEN 3 THEN Fp3
                             WHEN 4 THEN Fp4 END) AS FPago_Tips
      FROM TiraZ WHERE Tips <> 0 GROUP BY Departamento, Z, N_Tiquet) t
LEFT JOIN Formas_Pago f ON f.IdDepartamento = t.Departamento AND f.IdCodFormaPago = t.FPago_Tips;
