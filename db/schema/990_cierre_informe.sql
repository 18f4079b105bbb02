-- What the full closing report reads of the day's lines: the tips of each ticket with the form
-- of the slot that carried them, one row per document with its five payment forms, and one
-- row per credit document.
CREATE VIEW Tips_FPago AS
SELECT t.Departamento AS Departamento,
       t.Turno AS Turno,
       t.N_Tiquet AS N_Tiquet,
       t.Tips AS Tips,
       t.FPago_Tips AS FPago_Tips,
       f.Descripcion AS Descripcion
FROM (SELECT Departamento, N_Tiquet, MIN(Turno) AS Turno, MIN(Tips) AS Tips,
             MIN(CASE FpTips WHEN 0 THEN Fp0 WHEN 1 THEN Fp1 WHEN 2 THEN Fp2 WHEN 3 THEN Fp3
                             WHEN 4 THEN Fp4 END) AS FPago_Tips
      FROM Tira WHERE Tips <> 0 GROUP BY Departamento, N_Tiquet) t
LEFT JOIN Formas_Pago f ON f.IdDepartamento = t.Departamento AND f.IdCodFormaPago = t.FPago_Tips;

CREATE VIEW Facturas_X AS
SELECT Departamento, MIN(IDKuz) AS IDKuz, N_Tiquet, MIN(Albaran) AS Albaran,
       MIN(Fp0) AS Fp0, MIN(Fp1) AS Fp1, MIN(Fp2) AS Fp2, MIN(Fp3) AS Fp3, MIN(Fp4) AS Fp4
FROM Tira
GROUP BY Departamento, N_Tiquet, CASE WHEN N_Tiquet = 0 THEN Albaran ELSE 0 END;

CREATE VIEW cAbonos AS
SELECT Departamento, MIN(Turno) AS Turno, N_Tiquet, SUM(Unidades * Importe) AS Total
FROM Tira
WHERE TicketAbona <> 0
GROUP BY Departamento, N_Tiquet;
