-- The day's lines by document, with every column the closed-documents list groups by, in its
-- grouping order: the list then groups and orders as it walks the index, and a list cut at n
-- documents reads only their lines. PostgreSQL takes at most 32 columns to an index and sorts
-- the department's lines fast enough without one.
CREATE INDEX IX_Tira_Documento ON Tira (Departamento, N_Tiquet, Albaran, SerieTicket, Habitacion,
    Mesa, Comensales, FormadePago, Fp0, Imp0, Hab0, Nom0, Fp1, Imp1, Hab1, Nom1, Fp2, Imp2, Hab2,
    Nom2, Fp3, Imp3, Hab3, Nom3, Fp4, Imp4, Hab4, Nom4, Dto, FpTips, Tips, Moneda, Fk_IdCliente,
    Imp0Iva, Imp1Iva, Imp2Iva, Imp3Iva, Imp4Iva, Huella_TBAI, URL_QR_TBAI, EnviadoVerifactu,
    TieneSociedad);
