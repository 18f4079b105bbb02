-- Staff, their rights and waiter cards. Clave holds a salted password hash (never the
-- password); Null means the person has no password. Rights are 0/1 flags; a Null flag is
-- left as it is read (several readers refuse an empty right rather than guess).
CREATE TABLE Personal (
    IdCodPersonal INTEGER NOT NULL PRIMARY KEY,
    Nombre VARCHAR(50),
    Clave TEXT,
    IdCodDpto INTEGER,
    ControlPresencia SMALLINT DEFAULT 0,
    ADMIN SMALLINT DEFAULT 0,
    Mantenimiento SMALLINT DEFAULT 0,
    NoPuedeTraspasarLineas SMALLINT DEFAULT 0,
    NoPuedePropinas SMALLINT DEFAULT 0,
    PuedeVerTodosTickets SMALLINT DEFAULT 0,
    NoModiArticulos SMALLINT DEFAULT 0,
    PuedeInvitar SMALLINT DEFAULT 0,
    NoAnulaLin SMALLINT DEFAULT 0,
    NoImpPreFac SMALLINT DEFAULT 0,
    NoImpCopiaTicket SMALLINT DEFAULT 0,
    Anular SMALLINT DEFAULT 0,
    CambioTarifa SMALLINT DEFAULT 0,
    Lectura SMALLINT DEFAULT 0,
    NoCierreTicketCero SMALLINT DEFAULT 0,
    BloquearX SMALLINT DEFAULT 0,
    BloquearZ SMALLINT DEFAULT 0,
    NoAbrirCajonManual SMALLINT DEFAULT 0,
    BloqueoCobro SMALLINT DEFAULT 0,
    CobroBloquea VARCHAR(255)
);
CREATE INDEX IX_Personal_IdCodDpto ON Personal (IdCodDpto);

-- A waiter may hold several cards; a card belongs to one waiter.
CREATE TABLE TarjetasCamarero (
    IdTarjeta INTEGER NOT NULL PRIMARY KEY,
    IdCamarero INTEGER
);
CREATE INDEX IX_TarjetasCamarero_IdCamarero ON TarjetasCamarero (IdCamarero);

-- The log of staff operations (cancellations, ticket changes); the closing counts them.
CREATE TABLE Operaciones_Usuarios (
    ID IDENTITY,
    Fecha DATE,
    Hora TIME,
    Operacion VARCHAR(50),
    Departamento INTEGER,
    Total NUMERIC(19,4),
    Camarero INTEGER,
    Mesa VARCHAR(20),
    Articulo INTEGER,
    Familia INTEGER,
    Unidades DOUBLE PRECISION,
    Ticket INTEGER,
    Descripcion VARCHAR(100)
);
CREATE INDEX IX_Operaciones_Usuarios_Dia ON Operaciones_Usuarios (Departamento, Fecha, Operacion);
