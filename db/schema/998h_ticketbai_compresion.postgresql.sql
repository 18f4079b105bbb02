-- Every line of a ticket carries the same signed TicketBAI document, which the close binds once
-- and the server compresses once per line: LZ4 does it several times faster than the default.
-- A server built without LZ4 keeps the default.
DO $$
BEGIN
    EXECUTE 'ALTER TABLE Tira ALTER COLUMN XML_FIRMADO_TBAI SET COMPRESSION lz4';
    EXECUTE 'ALTER TABLE TiraZ ALTER COLUMN XML_FIRMADO_TBAI SET COMPRESSION lz4';
EXCEPTION WHEN feature_not_supported THEN
    RAISE NOTICE 'LZ4 no disponible: XML_FIRMADO_TBAI queda con la compresión por omisión';
END $$;
