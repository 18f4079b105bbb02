-- The business dates the accounting export has written, so that a second run over one is asked
-- for before it appends the same tickets again.
CREATE TABLE ExportacionesDatisa (
    FechaHotel DATE NOT NULL PRIMARY KEY,
    IDKuz VARCHAR(50),
    Fichero VARCHAR(255),
    Exportada TIMESTAMP
);
