-- The charging window: a payment method's button picture, and the customer display's port
-- (its number ends the text: "COM12" is 12, mapped in [PuertosSerie] of Orbanza.INI) with the
-- start-up sequence sent to it.
ALTER TABLE Formas_Pago ADD COLUMN lImagen SMALLINT DEFAULT 0;
ALTER TABLE Formas_Pago ADD COLUMN RutaImagen VARCHAR(255);
ALTER TABLE Configuracion ADD COLUMN PtoInput VARCHAR(20);
ALTER TABLE Configuracion ADD COLUMN SecInput VARCHAR(255);
