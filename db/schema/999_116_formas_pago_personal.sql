-- Payment-method columns the payment-method window keeps, and the cloud PMS's payment types
-- copied from the hotel so a method can be mapped to one of them.
ALTER TABLE Formas_Pago ADD COLUMN Traspasado SMALLINT DEFAULT 0;
ALTER TABLE Formas_Pago ADD COLUMN Allinclusive SMALLINT DEFAULT 0;
ALTER TABLE Formas_Pago ADD COLUMN DesvioConceptoDpto SMALLINT DEFAULT 0;
ALTER TABLE Formas_Pago ADD COLUMN IdCodConcepto VARCHAR(50) DEFAULT '0';
ALTER TABLE Formas_Pago ADD COLUMN nom_pms_cloud VARCHAR(100);

CREATE TABLE PMS_TIPOS_PAGO (
    CODIGO INTEGER NOT NULL PRIMARY KEY,
    DESCRIPCION VARCHAR(100)
);
