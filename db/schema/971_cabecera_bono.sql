-- The establishment line of the offer voucher, as printed: the name centred in 40 characters.
ALTER TABLE Configuracion ADD COLUMN CabeceraBono VARCHAR(40);
