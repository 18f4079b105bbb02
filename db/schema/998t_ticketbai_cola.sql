-- The documents waiting to be signed (an empty Huella_TBAI): every close looks for them, so that
-- the next document of the chain waits behind them instead of linking past them.
CREATE INDEX IX_TicketBai_Detalle_SinFirmar ON TICKETBAI_DETALLE (DEPARTAMENTO, Factura)
    WHERE COALESCE(Huella_TBAI, '') = '';
