-- The ticket summary a charge sent the hotel's stock files, payment slot by payment slot, with
-- its base and its amount with VAT: a cancellation sends back exactly their negatives.
CREATE TABLE ResumenesCobroFront (
    ID IDENTITY,
    Departamento INTEGER NOT NULL,
    SerieTicket VARCHAR(20) NOT NULL,
    N_Tiquet INTEGER NOT NULL,
    Albaran INTEGER NOT NULL,
    Fila SMALLINT NOT NULL,
    ID_FORMAPAGO INTEGER NOT NULL,
    Importe NUMERIC(19,4) NOT NULL,
    ImporteIva NUMERIC(19,4)
);
CREATE INDEX IX_ResumenesCobroFront_Documento ON ResumenesCobroFront (Departamento, N_Tiquet, Albaran);
