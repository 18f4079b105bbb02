-- Customers and tips on a few of the month's tickets. The company customer books the Visa
-- lunch at table 5 every fifth day and the regular customer dines at table 12 every seventh.
-- The Visa dinners at table 9 left a tip of 2,00 in cash every fourth day, the bar's card
-- nights one of 1,00 in cash every fifth: the cash slot takes the tip out of the card's, so
-- each document's takings add up as before. The dinners at table 12 every sixth day carry a
-- tip of 1,50 inside their payment, which no slot shows on its own.
UPDATE TiraZ SET Fk_IdCliente = 1 WHERE Departamento = 1 AND Mesa = '5' AND Z % 5 = 0;
UPDATE TiraZ SET Fk_IdCliente = 2 WHERE Departamento = 1 AND Mesa = '12' AND Z % 7 = 1;
UPDATE TiraZ SET Tips = 2.00, FpTips = 1, Fp1 = 1, Imp1Iva = 2.00, Imp1 = 1.82,
    Imp0Iva = Imp0Iva - 2.00, Imp0 = Imp0 - 1.82
WHERE Departamento = 1 AND Mesa = '9' AND Fp0 = 2 AND Z % 4 = 1;
UPDATE TiraZ SET Tips = 1.00, FpTips = 1, Fp1 = 1, Imp1Iva = 1.00, Imp1 = 0.91,
    Imp0Iva = Imp0Iva - 1.00, Imp0 = Imp0 - 0.91
WHERE Departamento = 2 AND Mesa = 'B3' AND Fp0 = 2 AND Z % 5 = 2;
UPDATE TiraZ SET Tips = 1.50, FpTips = 0
WHERE Departamento = 1 AND Mesa = '12' AND Z % 6 = 3;
