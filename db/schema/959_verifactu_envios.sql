-- One row per document sent to the Verifactu middleware: written 'Pending' before the send (for a
-- charge, inside the close's transaction) and updated with the tax agency's answer. It is the
-- resend queue and the source of the validation URL a reprinted ticket encodes in its QR.
CREATE TABLE VERIFACTU_ENVIOS (
    departamento INTEGER NOT NULL,
    Factura VARCHAR(60) NOT NULL,
    Fecha_Expedicion DATE,
    Hora TIME,
    TipoOperacion VARCHAR(50),
    CSV VARCHAR(100),
    EstadoEnvio VARCHAR(50),
    EstadoRegistro VARCHAR(50),
    RefExterna VARCHAR(100),
    NIFPresentador VARCHAR(50),
    TimestampPresentacion VARCHAR(50),
    NombreRazon VARCHAR(200),
    NifEmisor VARCHAR(50),
    ProjectHash VARCHAR(200),
    PropertyHash VARCHAR(200),
    TiempoEsperaEnvio SMALLINT DEFAULT 0,
    UrlValidate TEXT,
    TaxRate DOUBLE PRECISION,
    TaxBase DOUBLE PRECISION,
    TaxAmount DOUBLE PRECISION,
    jsonSend TEXT,
    jsonResponse TEXT,
    jsonResponseValidateQR TEXT,
    NumSerieFactura VARCHAR(60),
    PRIMARY KEY (departamento, Factura)
);
