-- Payment methods, one list per department. Tipo: 0 cash, 1 card, 2 room charge,
-- 3 invitation, 4 discount.
CREATE TABLE Formas_Pago (
    IdDepartamento INTEGER NOT NULL,
    IdCodFormaPago INTEGER NOT NULL,
    Descripcion VARCHAR(50),
    Tipo SMALLINT DEFAULT 0,
    Codigo_Front VARCHAR(20) DEFAULT '',
    CODIGO_PMS_CLOUD VARCHAR(50) DEFAULT '',
    IDFOLIO_PMS_CLOUD INTEGER DEFAULT 0,
    EsTicket SMALLINT DEFAULT 0,
    ImporteTicket NUMERIC(19,4) DEFAULT 0,
    EsCredito SMALLINT DEFAULT 0,
    CopiasImp SMALLINT DEFAULT 1,
    NoActuFront SMALLINT DEFAULT 0,
    ImprimePieTicket SMALLINT DEFAULT 0,
    EsTipoSociedad SMALLINT DEFAULT 0,
    NoAbrirCajonManual SMALLINT DEFAULT 0,
    PideCodigoCheque SMALLINT DEFAULT 0,
    PideClienteCobro SMALLINT DEFAULT 0,
    PRIMARY KEY (IdDepartamento, IdCodFormaPago)
);
CREATE INDEX IX_Formas_Pago_Tipo ON Formas_Pago (IdDepartamento, Tipo);
CREATE INDEX IX_Formas_Pago_Descripcion ON Formas_Pago (Descripcion);
