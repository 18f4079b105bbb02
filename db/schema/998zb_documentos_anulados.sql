-- One row per cancelled closed document of a department: a ticket ('T', its N_Tiquet) or a
-- delivery note ('A', its Albaran). The cancellation inserts it first, inside its transaction,
-- so that a second cancellation of the same document finds it and writes nothing; the number
-- and series of the cancelling document follow once that document is written, and tell a
-- cancelling document from one that may be cancelled.
CREATE TABLE DocumentosAnulados (
    ID IDENTITY,
    Departamento INTEGER NOT NULL,
    TipoDocumento CHAR(1) NOT NULL,
    Numero INTEGER NOT NULL,
    NumeroAnulacion INTEGER,
    SerieAnulacion VARCHAR(20),
    Fecha DATE,
    Hora TIME,
    Camarero INTEGER
);
CREATE UNIQUE INDEX UX_DocumentosAnulados_Documento
    ON DocumentosAnulados (Departamento, TipoDocumento, Numero);
CREATE INDEX IX_DocumentosAnulados_Anulacion
    ON DocumentosAnulados (Departamento, TipoDocumento, NumeroAnulacion);
