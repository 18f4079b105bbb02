-- The credit ledger: what the closes have charged against each stay's credit limit, one row per
-- room (trimmed) and reservation. A close raises it in its own transaction, only while the sum
-- stays within the limit; nothing lowers it.
CREATE TABLE Creditos (
    HABITACION VARCHAR(20) NOT NULL,
    Reserva BIGINT NOT NULL,
    Saldo NUMERIC(19,4) NOT NULL DEFAULT 0,
    UNIQUE (HABITACION, Reserva)
);

-- The lock of the room cache's rebuilds: a rebuild updates this one row first, so that two
-- terminals rebuilding at once take turns and the others read the old list or the new one.
CREATE TABLE PMS_LOBHABIT_Bloqueo (
    ID INTEGER NOT NULL PRIMARY KEY,
    Reconstruido TIMESTAMP
);
INSERT INTO PMS_LOBHABIT_Bloqueo (ID) VALUES (1);
