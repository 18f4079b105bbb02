-- The history's unused payment slots hold 0 without VAT as they do with it, as a close writes
-- them, so every closed document of the month has its totals.
UPDATE TiraZ SET Imp1 = 0 WHERE Imp1 IS NULL AND Imp1Iva = 0;
UPDATE TiraZ SET Imp2 = 0 WHERE Imp2 IS NULL AND Imp2Iva = 0;
UPDATE TiraZ SET Imp3 = 0 WHERE Imp3 IS NULL AND Imp3Iva = 0;
UPDATE TiraZ SET Imp4 = 0 WHERE Imp4 IS NULL AND Imp4Iva = 0;
