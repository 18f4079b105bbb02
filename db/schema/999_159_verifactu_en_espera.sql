-- The records of each series not yet accepted: every send looks for those below its number, so
-- that it never goes ahead of them, without a pass over all the department's records.
CREATE INDEX IX_VERIFACTU_ENVIOS_EnEspera ON VERIFACTU_ENVIOS (departamento, SerieTicket, N_Tiquet)
    WHERE COALESCE(EstadoEnvio, '') <> 'Correcto';
