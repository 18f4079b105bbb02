-- The closes look up the postings a rolled-back close delivered (Entregado 1) and those whose
-- delivery nobody confirmed (Entregado 2) together.
CREATE INDEX IX_OperacionesCargosFront_EntregadosTodos ON OperacionesCargosFront (Dpto, Mesa)
    WHERE Entregado > 0;
