-- A few of the month's restaurant tickets paid in cash were paid half in cash and half by Visa:
-- the second slot takes half of each amount (whole cents, the odd cent stays in cash), the first
-- keeps the rest, so every document's takings add up as before.
UPDATE TiraZ SET Fp1 = 2,
    Imp1Iva = CAST(ROUND(Imp0Iva * 100, 0) AS INTEGER) / 2 / 100.0,
    Imp1 = CAST(ROUND(Imp0 * 100, 0) AS INTEGER) / 2 / 100.0
WHERE Departamento = 1 AND Fp0 = 1 AND Albaran = 0 AND N_Tiquet % 10 = 3;
UPDATE TiraZ SET Imp0Iva = Imp0Iva - Imp1Iva, Imp0 = Imp0 - Imp1
WHERE Departamento = 1 AND Fp0 = 1 AND Fp1 = 2 AND Albaran = 0 AND N_Tiquet % 10 = 3;
