-- Hotels of the chain to which a payment method may divert its postings.
CREATE TABLE Hoteles (
    CODIGOHOT VARCHAR(20) NOT NULL PRIMARY KEY,
    NOMHOTEL VARCHAR(100)
);

-- Posting concepts fetched from the cloud PMS.
CREATE TABLE PMS_CONCEPTOS (
    ID VARCHAR(50) NOT NULL PRIMARY KEY,
    NOMBRE VARCHAR(100)
);
