-- The log of front-office postings: what the close posted or paid without posting (EsContado),
-- and the postings queued for a later replay (ProcesarSQL 1, Procesado 0). Entregado marks a
-- posting that reached the hotel although its close was rolled back; Mesa and FilaPago let the
-- next close of that table find it.
CREATE TABLE OperacionesCargosFront (
    ID IDENTITY,
    Dpto INTEGER,
    Turno VARCHAR(50),
    Ticket INTEGER,
    Hab VARCHAR(50),
    Reserva INTEGER DEFAULT 0,
    Pax INTEGER,
    Fecha DATE,
    Hora TIME,
    Precio NUMERIC(19,4),
    Comida NUMERIC(19,4),
    Bebida NUMERIC(19,4),
    Otros NUMERIC(19,4),
    FechaCargo DATE,
    MotivoAnula VARCHAR(50),
    Moneda VARCHAR(10),
    Tips NUMERIC(19,4),
    Codigohot VARCHAR(50),
    CodFolio INTEGER DEFAULT 0,
    Id_Folio_Item INTEGER DEFAULT 0,
    EsContado SMALLINT DEFAULT 0,
    ID_FORMAPAGO INTEGER,
    Concepto VARCHAR(50),
    Motivo VARCHAR(50),
    Cantidad INTEGER,
    Precio_II NUMERIC(19,4),
    Comida_II NUMERIC(19,4),
    Bebida_II NUMERIC(19,4),
    Otros_II NUMERIC(19,4),
    ProcesarSQL SMALLINT DEFAULT 0,
    Procesado SMALLINT DEFAULT 0,
    Mesa VARCHAR(20),
    FilaPago SMALLINT,
    Entregado SMALLINT DEFAULT 0
);
CREATE INDEX IX_OperacionesCargosFront_DptoTicket ON OperacionesCargosFront (Dpto, Ticket);

-- The port of the drawer key of the charging window: its number ends the text ("COM12" is 12,
-- mapped in [PuertosSerie] of Orbanza.INI).
ALTER TABLE Configuracion ADD COLUMN PtoCajon VARCHAR(20);
