-- What a Z hands to the hotel and the back-office systems after its commit, each exactly once:
-- an entry is written pending inside the Z's own transaction and marked done once its file or
-- posting is out; a pending entry runs again at the department's next closing.
CREATE TABLE ExportacionesZ (
    ID IDENTITY,
    Z INTEGER NOT NULL,
    Departamento INTEGER NOT NULL,
    Tipo VARCHAR(30) NOT NULL,
    Clave VARCHAR(100) NOT NULL DEFAULT '',
    Estado VARCHAR(10) NOT NULL DEFAULT 'Pendiente',
    Error VARCHAR(255),
    Creada TIMESTAMP,
    Hecha TIMESTAMP,
    UNIQUE (Z, Departamento, Tipo, Clave)
);
CREATE INDEX IX_ExportacionesZ_Pendientes ON ExportacionesZ (Departamento, Estado);

-- The day's production figures of a department, one row per Z.
CREATE TABLE TotalProducciones (
    ID IDENTITY,
    Departamento INTEGER,
    Fecha DATE,
    Produccion NUMERIC(19,4),
    Invitaciones NUMERIC(19,4),
    CosteMateriaPrima NUMERIC(19,4),
    CostePersonal NUMERIC(19,4),
    BeneficioEuros NUMERIC(19,4),
    BeneficioPorcentage NUMERIC(19,4)
);
CREATE INDEX IX_TotalProducciones_Fecha ON TotalProducciones (Departamento, Fecha);

-- The back-office codes of the exports.
ALTER TABLE Descuentos ADD COLUMN Codigo_Datisa VARCHAR(50);
ALTER TABLE Productos ADD COLUMN Traspaso SMALLINT DEFAULT 0;
ALTER TABLE Departamentos ADD COLUMN CodTraspaso VARCHAR(50);
