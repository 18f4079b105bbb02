-- The text of each offer, printed on the voucher a charged ticket earns while the offer is in
-- force (Departamentos.Pk_Oferta names the row).
CREATE TABLE DetalleOfertas (
    Pk_Oferta SMALLINT NOT NULL PRIMARY KEY,
    DescripcionOferta VARCHAR(255)
);
