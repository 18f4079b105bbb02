-- Staff attendance, back-office users, the staff rights the main menu asks for, and the
-- closed lines of the business day.

-- One row per stay of a staff member in a department during a shift. HoraSalida 00:00:00
-- means the stay is still open.
CREATE TABLE ControlPresencia (
    PK_Presencia IDENTITY,
    FK_Departamento INTEGER,
    FK_Camarero INTEGER,
    Fecha DATE,
    HoraEntrada TIME NOT NULL,
    HoraSalida TIME NOT NULL,
    Turno VARCHAR(10)
);
CREATE INDEX IX_ControlPresencia ON ControlPresencia (FK_Departamento, FK_Camarero, Fecha, Turno);
-- At most one open stay per person, department, day and shift: two terminals registering the
-- same arrival at once cannot both insert.
CREATE UNIQUE INDEX UX_ControlPresencia_Abierta
    ON ControlPresencia (FK_Departamento, FK_Camarero, Fecha, Turno)
    WHERE HoraSalida = '00:00:00';

-- Back-office users of the start-up login. Password holds a salted hash, never the password.
CREATE TABLE Usuarios (
    IdUsuario IDENTITY,
    Usuario VARCHAR(50),
    Password TEXT,
    Nivel INTEGER,
    Nombre VARCHAR(50),
    PrecioCostePersonal NUMERIC(19,4)
);
CREATE INDEX IX_Usuarios_Usuario ON Usuarios (Usuario);

ALTER TABLE Personal ADD COLUMN ManteProductos SMALLINT NOT NULL DEFAULT 0;
ALTER TABLE Personal ADD COLUMN PermiteListados SMALLINT NOT NULL DEFAULT 0;

-- The closed lines of the current business day (the Z closing moves them to TiraZ).
CREATE TABLE Tira (
    ID IDENTITY,
    Departamento INTEGER,
    Categoria INTEGER,
    Codigo INTEGER,
    Unidades DOUBLE PRECISION,
    Importe NUMERIC(19,4)
);
CREATE INDEX IX_Tira_Departamento ON Tira (Departamento, Categoria, Codigo);
