-- Offer kinds: the discount an offer in force applies.
CREATE TABLE TiposOfertas (
    IDOFERTA SMALLINT NOT NULL PRIMARY KEY,
    Oferta_Porcentaje DOUBLE PRECISION DEFAULT 0
);

-- Promotion weekdays, one row per department.
CREATE TABLE Calendario (
    Departamento INTEGER NOT NULL PRIMARY KEY,
    Lunes SMALLINT DEFAULT 0,
    Martes SMALLINT DEFAULT 0,
    Miercoles SMALLINT DEFAULT 0,
    Jueves SMALLINT DEFAULT 0,
    Viernes SMALLINT DEFAULT 0,
    Sabado SMALLINT DEFAULT 0,
    Domingo SMALLINT DEFAULT 0
);
