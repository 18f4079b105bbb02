-- The Verifactu link: what a submission record needs to resend and to mark its document's lines
-- (series, number, first issue date, and for a cancellation the cancelled invoice), the
-- installation's property record, and the client's error log.
ALTER TABLE VERIFACTU_ENVIOS ADD COLUMN SerieTicket VARCHAR(20);
ALTER TABLE VERIFACTU_ENVIOS ADD COLUMN N_Tiquet INTEGER;
ALTER TABLE VERIFACTU_ENVIOS ADD COLUMN FechaFactura DATE;
ALTER TABLE VERIFACTU_ENVIOS ADD COLUMN FacturaAnulada VARCHAR(60);
ALTER TABLE VERIFACTU_ENVIOS ADD COLUMN FechaFacturaAnulada DATE;
CREATE INDEX IX_VERIFACTU_ENVIOS_Estado ON VERIFACTU_ENVIOS (EstadoEnvio, departamento);

ALTER TABLE VerifactuInit ADD COLUMN InitDone SMALLINT NOT NULL DEFAULT 0;
ALTER TABLE VerifactuInit ADD COLUMN ResponseJson TEXT;
ALTER TABLE VerifactuInit ADD COLUMN InitDate DATE;
ALTER TABLE VerifactuInit ADD COLUMN ModoTest INTEGER DEFAULT 1;
ALTER TABLE VerifactuInit ADD COLUMN ProjectHash VARCHAR(200);
ALTER TABLE VerifactuInit ADD COLUMN PropertyHash VARCHAR(200);
ALTER TABLE VerifactuInit ADD COLUMN CompanyName VARCHAR(200);
ALTER TABLE VerifactuInit ADD COLUMN CompanyID INTEGER;
ALTER TABLE VerifactuInit ADD COLUMN PropertyName VARCHAR(200);
ALTER TABLE VerifactuInit ADD COLUMN PropertyCIF VARCHAR(20);
ALTER TABLE VerifactuInit ADD COLUMN PropertyCertificate VARCHAR(500);
-- Sealed with the installation key, never the password in the clear.
ALTER TABLE VerifactuInit ADD COLUMN PasswordEncrypted TEXT;
ALTER TABLE VerifactuInit ADD COLUMN PropertyID INTEGER;
ALTER TABLE VerifactuInit ADD COLUMN CertificadoStatus INTEGER;
ALTER TABLE VerifactuInit ADD COLUMN certificateJsonResponse TEXT;

CREATE TABLE VeriFactu_LogErrores (
    ID IDENTITY,
    FechaHora TIMESTAMP,
    Modulo VARCHAR(50),
    Funcion VARCHAR(100),
    MensajeError TEXT
);

CREATE INDEX IX_TiraZ_Tiquet ON TiraZ (Departamento, N_Tiquet);
