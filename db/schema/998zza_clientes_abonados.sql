-- Subscribers' personal data and expiry, offer kinds, loyalty cards with their discount and
-- dates, the discount catalogue by sales segment.
ALTER TABLE Abonados ADD COLUMN DNI VARCHAR(20);
ALTER TABLE Abonados ADD COLUMN Nombre VARCHAR(100);
ALTER TABLE Abonados ADD COLUMN Apellidos VARCHAR(150);
ALTER TABLE Abonados ADD COLUMN Email VARCHAR(150);
ALTER TABLE Abonados ADD COLUMN Telf VARCHAR(30);
ALTER TABLE Abonados ADD COLUMN FNacimiento DATE;
ALTER TABLE Abonados ADD COLUMN FechaCaducidad DATE;

ALTER TABLE TiposOfertas ADD COLUMN EsDescuento SMALLINT DEFAULT 0;
ALTER TABLE TiposOfertas ADD COLUMN EsSuplemento SMALLINT DEFAULT 0;

ALTER TABLE TarjetasFidelizacion ADD COLUMN fk_IdCodigoDto INTEGER DEFAULT 0;
ALTER TABLE TarjetasFidelizacion ADD COLUMN Fecha_Alta DATE;
ALTER TABLE TarjetasFidelizacion ADD COLUMN Fecha_desconexion DATE;

ALTER TABLE Descuentos ADD COLUMN Valor NUMERIC(19,4) DEFAULT 0;
ALTER TABLE Descuentos ADD COLUMN Manual SMALLINT DEFAULT 0;
ALTER TABLE Descuentos ADD COLUMN DtoClub SMALLINT DEFAULT 0;
ALTER TABLE Descuentos ADD COLUMN Comida SMALLINT DEFAULT 0;
ALTER TABLE Descuentos ADD COLUMN Bebida SMALLINT DEFAULT 0;
ALTER TABLE Descuentos ADD COLUMN Personal SMALLINT DEFAULT 0;
ALTER TABLE Descuentos ADD COLUMN Fk_CodSegmento INTEGER DEFAULT 0;
CREATE INDEX IX_Descuentos_Segmento ON Descuentos (Fk_CodSegmento);

CREATE TABLE SegmentoVentaDtos (
    ID_SEGMENTO INTEGER NOT NULL PRIMARY KEY,
    Descripcion VARCHAR(100)
);
