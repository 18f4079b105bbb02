-- The TicketBAI settings row gains its switch, the send switch and the two bases of the
-- authority's QR validation address (production and test).
ALTER TABLE TicketBai ADD COLUMN ACTIVADO SMALLINT;
ALTER TABLE TicketBai ADD COLUMN ENVIA_HACIENDA SMALLINT;
ALTER TABLE TicketBai ADD COLUMN URL_QR VARCHAR(255);
ALTER TABLE TicketBai ADD COLUMN URL_QR_TEST VARCHAR(255);

-- One row per reported document: what the signer and the authority answered. A row whose
-- ESTADO is empty is waiting to be sent; one whose Huella_TBAI is empty, to be signed.
CREATE TABLE TICKETBAI_DETALLE (
    DEPARTAMENTO INTEGER NOT NULL,
    SerieFactura VARCHAR(20) NOT NULL,
    Factura INTEGER NOT NULL,
    Fecha_recepcion DATE,
    Hora TIME,
    Huella_TBAI VARCHAR(100),
    Signature_TBAI VARCHAR(100),
    URL_QR_TBAI TEXT,
    XML_FIRMADO_TBAI TEXT,
    RESPUESTA_TBAI TEXT,
    ESTADO VARCHAR(10),
    DESCRIPCION TEXT,
    CODIGO_VALIDACION VARCHAR(50),
    DESCRIPCION_VALIDACION TEXT,
    FECHA_ENVIO DATE,
    PROCESADA SMALLINT,
    PRIMARY KEY (DEPARTAMENTO, SerieFactura, Factura)
);

-- The last signed document of each department: what the next one links to. Locked by the
-- close that signs, advanced in the transaction that stores the signed document.
CREATE TABLE TicketBai_Cadena (
    Departamento INTEGER NOT NULL PRIMARY KEY,
    SerieFactura VARCHAR(20),
    NumFactura INTEGER,
    FechaExpedicion DATE,
    Signature VARCHAR(100)
);

-- Country names as the customers carry them, with their ISO 3166 two-letter codes.
CREATE TABLE PAISES (
    NOMBRE VARCHAR(100) NOT NULL PRIMARY KEY,
    CODISO2 VARCHAR(2) NOT NULL
);
