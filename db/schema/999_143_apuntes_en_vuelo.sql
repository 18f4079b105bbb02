-- A posting about to leave for the hotel is noted here, by a connection of its own, before it
-- goes: a close killed or rolled back after it left leaves its note, which the next close of the
-- table or the terminal's start settles. (SQLite keeps the notes in a file beside the database,
-- since a close there holds the database's write lock.)
CREATE TABLE ApuntesEnVuelo (
    Clave VARCHAR(40) NOT NULL PRIMARY KEY,
    IDKuz VARCHAR(50),
    Dpto INTEGER,
    Mesa VARCHAR(20),
    FilaPago SMALLINT,
    ID_FORMAPAGO INTEGER,
    Hab VARCHAR(50),
    Turno VARCHAR(50),
    Ticket INTEGER,
    Pax INTEGER,
    Precio NUMERIC(19,4),
    Comida NUMERIC(19,4),
    Bebida NUMERIC(19,4),
    Otros NUMERIC(19,4),
    Tips NUMERIC(19,4)
);
-- The close that keeps a noted posting writes its note's key here in its own transaction, as
-- does the record of one that a roll-back left: a note whose key is here needs nothing more.
CREATE TABLE ApuntesEnVueloCerrados (
    Clave VARCHAR(40) NOT NULL PRIMARY KEY
);
