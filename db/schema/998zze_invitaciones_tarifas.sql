-- People who may authorise an invitation or a staff voucher, by the hotel they belong to.
CREATE TABLE CODINVIT (
    Id_User INTEGER,
    NOMBRE VARCHAR(60),
    CODIGOHOT VARCHAR(10)
);
-- The price columns the three tariff keys of the tariff picker stand for (0 = Precio).
ALTER TABLE Configuracion ADD COLUMN NumeroSelTarifa0 INTEGER;
ALTER TABLE Configuracion ADD COLUMN NumeroSelTarifa1 INTEGER;
ALTER TABLE Configuracion ADD COLUMN NumeroSelTarifa2 INTEGER;
