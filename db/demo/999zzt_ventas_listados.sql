-- The month's gin is served with tonic: the mixer travels as the line's combined article, its
-- part inside the line's price, so no amount of the month changes. A few restaurant services
-- are charged at tariff M (the lunch at table 3) or T (the dinner at table 9) on some days.
UPDATE TiraZ SET CatCombinado = 5, CodCombinado = 505, DescCombinado = 'Tónica',
    ImporteCombinado = 1.10
WHERE Categoria = 8 AND Codigo IN (801, 802);
UPDATE TiraZ SET Tarifa = 'M' WHERE Departamento = 1 AND Mesa = '3' AND Z % 7 = 3;
UPDATE TiraZ SET Tarifa = 'T' WHERE Departamento = 1 AND Mesa = '9' AND Z % 7 = 5;
