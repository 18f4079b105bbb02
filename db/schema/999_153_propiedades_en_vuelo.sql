-- A new Veri*factu property is noted here, by a connection of its own, before the middleware is
-- asked to create it: a save killed after the middleware made it, and before its row was
-- written, leaves its note, which the next opening of the window or the terminal's start
-- settles with the middleware (the property kept as a row, or deleted there) and tells. (SQLite
-- keeps the notes in the file beside the database that holds the hotel postings' notes.)
CREATE TABLE VerifactuPropiedadesEnVuelo (
    Clave VARCHAR(40) NOT NULL PRIMARY KEY,
    IDKuz VARCHAR(50),
    PropertyCIF VARCHAR(20),
    PropertyName VARCHAR(200),
    InitDate DATE,
    PropertyCertificate VARCHAR(500),
    PasswordEncrypted TEXT,
    CompanyID INTEGER,
    Fecha TIMESTAMP
);
