-- The hotel database link: the posting log's remaining columns, the department's currency for
-- postings with VAT included and its donation concept, the payment methods that divert their
-- charges to another hotel, the concept codes of the hotel per department and per shift, the
-- segment concepts per shift, and the department's VAT bands by date.
ALTER TABLE OperacionesCargosFront ADD COLUMN Cod_Invita VARCHAR(20);
ALTER TABLE OperacionesCargosFront ADD COLUMN Tip_Invita VARCHAR(20);

ALTER TABLE Departamentos ADD COLUMN MonedaDestino VARCHAR(10);
ALTER TABLE Departamentos ADD COLUMN Codigo_FrontDonativo VARCHAR(20);

ALTER TABLE Formas_Pago ADD COLUMN DesvioPMSSQL SMALLINT DEFAULT 0;
ALTER TABLE Formas_Pago ADD COLUMN DesvioServerPMS SMALLINT DEFAULT 0;
ALTER TABLE Formas_Pago ADD COLUMN DesvioRuta SMALLINT DEFAULT 0;
ALTER TABLE Formas_Pago ADD COLUMN CodHotelDesvioPMS VARCHAR(20);
ALTER TABLE Formas_Pago ADD COLUMN cRutaInput VARCHAR(255);
ALTER TABLE Formas_Pago ADD COLUMN cRutaOutput VARCHAR(255);
ALTER TABLE Formas_Pago ADD COLUMN cRutaPara VARCHAR(255);

ALTER TABLE Tipos_Segmento ADD COLUMN CONCEPTO_M SMALLINT;
ALTER TABLE Tipos_Segmento ADD COLUMN CONCEPTO_T SMALLINT;
ALTER TABLE Tipos_Segmento ADD COLUMN CONCEPTO_N SMALLINT;

CREATE TABLE Conceptos_Hotel_Dpto (
    CODIGOHOT VARCHAR(20) NOT NULL,
    IdDepartamento INTEGER NOT NULL,
    Concepto_Comida VARCHAR(20),
    Concepto_Bebida VARCHAR(20),
    Concepto_Otros VARCHAR(20),
    PRIMARY KEY (CODIGOHOT, IdDepartamento)
);

CREATE TABLE Conceptos_Hotel_Turno (
    CODIGOHOT VARCHAR(20) NOT NULL,
    Turno VARCHAR(50) NOT NULL,
    IdDepartamento INTEGER NOT NULL,
    Concepto_Comida VARCHAR(20),
    Concepto_Bebida VARCHAR(20),
    Concepto_Otros VARCHAR(20),
    Concepto_Tips VARCHAR(20),
    PRIMARY KEY (CODIGOHOT, Turno, IdDepartamento)
);

CREATE TABLE TiposIva (
    DEPARTAMENTO INTEGER,
    DESDE DATE,
    HASTA DATE,
    IVA0 DOUBLE PRECISION
);
CREATE INDEX IX_TiposIva_Departamento ON TiposIva (DEPARTAMENTO, DESDE);
