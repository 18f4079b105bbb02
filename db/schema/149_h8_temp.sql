-- Stand-in for the closed ticket lines until the ticket-line tables land: only the columns
-- that the statistics view reads.
CREATE TABLE TiraZ (
    ID IDENTITY,
    Departamento INTEGER,
    Categoria INTEGER,
    Codigo INTEGER,
    Descripcion VARCHAR(100),
    Unidades NUMERIC(19,4),
    Importe NUMERIC(19,4),
    FechaHotel DATE
);
