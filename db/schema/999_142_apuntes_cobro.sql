-- What a charge posted to the hotel's front office, payment slot by payment slot (Apuntado 0:
-- the slot posted nothing), written inside the close: a cancellation posts back exactly this.
CREATE TABLE ApuntesCobroFront (
    ID IDENTITY,
    Departamento INTEGER NOT NULL,
    SerieTicket VARCHAR(20) NOT NULL,
    N_Tiquet INTEGER NOT NULL,
    Albaran INTEGER NOT NULL,
    Fila SMALLINT NOT NULL,
    Apuntado SMALLINT NOT NULL,
    Invitacion SMALLINT NOT NULL,
    IvaIncluido SMALLINT NOT NULL,
    Hab VARCHAR(50),
    Nombre VARCHAR(100),
    Invitado VARCHAR(100),
    Comensales INTEGER,
    Importe NUMERIC(19,4),
    Tips NUMERIC(19,4),
    Comida NUMERIC(19,4),
    Bebida NUMERIC(19,4),
    Otros NUMERIC(19,4)
);
CREATE INDEX IX_ApuntesCobroFront_Documento ON ApuntesCobroFront (Departamento, N_Tiquet, Albaran);
