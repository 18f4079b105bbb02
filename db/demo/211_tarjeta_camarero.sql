-- The administrator's waiter card, 1000. The card prompt reads ";1000?": start character ";",
-- four characters of card number, end character "?".
INSERT INTO TarjetasCamarero (IdTarjeta, IdCamarero) VALUES (1000, 1);
UPDATE Configuracion SET ChrInicioTarjCamarero = '59', ChrFinTarjCamarero = '63',
    LongTarjCamarero = 4;
