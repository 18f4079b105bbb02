-- The local room cache: the columns of the front office's room file, so that the same queries
-- read either. A room can have several rows; every reader takes the first in HABITACION order.
-- Filled from the cloud PMS or the room-list service, or by a feed outside the point of sale.
CREATE TABLE PMS_LOBHABIT (
    HABITACION VARCHAR(30),
    ESTADO VARCHAR(2),
    NOMBRE1 VARCHAR(100),
    NOMBRE2 VARCHAR(100),
    NOMBRE3 VARCHAR(100),
    ID INTEGER DEFAULT 0,
    RESERVA INTEGER DEFAULT 0,
    ENTRADA DATE,
    SALIDA DATE,
    SERVICIOS1 VARCHAR(50),
    SERVICIOS2 VARCHAR(50),
    SERVICIOS3 VARCHAR(50),
    PAX1 SMALLINT DEFAULT 0,
    PAX2 INTEGER DEFAULT 0,
    PAX3 INTEGER DEFAULT 0,
    Tiene_Credito SMALLINT DEFAULT 0,
    Credito_disponible NUMERIC(19,4) DEFAULT 0,
    LIMITECRED NUMERIC(19,4) DEFAULT 0,
    SALDO NUMERIC(19,4) DEFAULT 0,
    SALDO_GASTADO NUMERIC(19,4) DEFAULT 0,
    IDIOMA VARCHAR(10),
    ALERTAPMS TEXT
);
CREATE INDEX IX_PMS_LOBHABIT_Habitacion ON PMS_LOBHABIT (HABITACION);
