-- A cash machine's operation for a close is noted here, by a connection of its own, before the
-- machine is asked: a close killed after the machine took the money, and before its commit,
-- leaves its note, which the next charge of the table or the terminal's start logs for the
-- reconciliation and tells. (SQLite keeps the notes in the file beside the database that holds
-- the hotel postings' notes.)
CREATE TABLE CobrosCajonEnVuelo (
    Clave VARCHAR(40) NOT NULL PRIMARY KEY,
    IDKuz VARCHAR(50),
    Dpto INTEGER,
    Mesa VARCHAR(20),
    Cajon VARCHAR(20),
    Reembolso SMALLINT,
    Ticket INTEGER,
    Anulado INTEGER,
    Albaran INTEGER,
    Efectivo NUMERIC(19,4),
    Fecha TIMESTAMP
);
-- The close that keeps the machine's money writes its note's key here in its own transaction, as
-- does the log row of money a roll-back left in the machine: a note whose key is here needs
-- nothing more.
CREATE TABLE CobrosCajonCerrados (
    Clave VARCHAR(40) NOT NULL PRIMARY KEY
);
