-- Components of composed products: one row per component of (IdCategoria, IdProducto).
CREATE TABLE Nexo (
    ID IDENTITY,
    IdCategoria INTEGER NOT NULL,
    IdProducto INTEGER NOT NULL,
    Categoria INTEGER,
    Codigo INTEGER,
    Descripcion VARCHAR(100),
    Unidades DOUBLE PRECISION DEFAULT 1,
    Orden INTEGER DEFAULT 0
);
CREATE INDEX IX_Nexo_Producto ON Nexo (IdCategoria, IdProducto);

-- Combo rows of a product.
CREATE TABLE Combos (
    ID IDENTITY,
    IdCategoria INTEGER NOT NULL,
    IdProducto INTEGER NOT NULL,
    Automatico SMALLINT DEFAULT 0
);
CREATE INDEX IX_Combos_Producto ON Combos (IdCategoria, IdProducto);

-- Customers for invoices.
CREATE TABLE Clientes (
    Idcliente INTEGER NOT NULL PRIMARY KEY,
    NIF VARCHAR(20),
    Nombre VARCHAR(100)
);

CREATE TABLE TarjetasFidelizacion (
    IdTarjeta INTEGER NOT NULL PRIMARY KEY,
    FkCliente INTEGER
);
CREATE INDEX IX_TarjetasFidelizacion_Cliente ON TarjetasFidelizacion (FkCliente);

-- Charges and credits of subscribers; a credit counts until used or expired.
CREATE TABLE DetalleCargosAbonados (
    ID IDENTITY,
    FK_IDABONADO INTEGER NOT NULL,
    IMPORTE_OPERACION NUMERIC(19,4) DEFAULT 0,
    FECHA_CADUCIDAD DATE,
    UTILIZADA SMALLINT DEFAULT 0
);
CREATE INDEX IX_DetalleCargosAbonados_Abonado ON DetalleCargosAbonados (FK_IDABONADO);

CREATE TABLE Descuentos (
    IdCodigoDto INTEGER NOT NULL PRIMARY KEY,
    Descripcion VARCHAR(100)
);

-- Tables drawn on a floor plan.
CREATE TABLE PlanningMesa (
    Departamento INTEGER NOT NULL,
    FK_Plano VARCHAR(50) NOT NULL,
    Mesa SMALLINT NOT NULL,
    NumMesa VARCHAR(20),
    DptoOrigen SMALLINT DEFAULT 0,
    PRIMARY KEY (Departamento, FK_Plano, Mesa)
);

-- Breakfast concepts of a shift, each with its number of services.
CREATE TABLE ConceptosDesayunos (
    Turno VARCHAR(50) NOT NULL PRIMARY KEY,
    Concepto1 VARCHAR(50), ServiciosConcepto1 SMALLINT,
    Concepto2 VARCHAR(50), ServiciosConcepto2 SMALLINT,
    Concepto3 VARCHAR(50), ServiciosConcepto3 SMALLINT,
    Concepto4 VARCHAR(50), ServiciosConcepto4 SMALLINT,
    Concepto5 VARCHAR(50), ServiciosConcepto5 SMALLINT,
    Concepto6 VARCHAR(50), ServiciosConcepto6 SMALLINT,
    Concepto7 VARCHAR(50), ServiciosConcepto7 SMALLINT,
    Concepto8 VARCHAR(50), ServiciosConcepto8 SMALLINT,
    Concepto9 VARCHAR(50), ServiciosConcepto9 SMALLINT,
    Concepto10 VARCHAR(50), ServiciosConcepto10 SMALLINT
);

-- Stock figures of a product, one per stock date.
CREATE TABLE Inventario (
    ID IDENTITY,
    IDCATEGORIA INTEGER NOT NULL,
    IDPRODUCTO INTEGER NOT NULL,
    Fecha DATE,
    EXISTENCIA_FINAL DOUBLE PRECISION
);
CREATE INDEX IX_Inventario_Producto ON Inventario (IDCATEGORIA, IDPRODUCTO, Fecha);

-- Warehouse articles; the key refuses a second terminal taking the same next code.
CREATE TABLE ALM_ARTICULOS (
    IdFamilia INTEGER NOT NULL,
    IdProducto INTEGER NOT NULL,
    Descripcion VARCHAR(100),
    PRECIO_COSTE NUMERIC(19,4) DEFAULT 0,
    PRIMARY KEY (IdFamilia, IdProducto)
);

-- Stock movements with their cost.
CREATE TABLE ALM_EntSal (
    ID IDENTITY,
    Id_Departamento INTEGER NOT NULL,
    Fecha DATE,
    Coste NUMERIC(19,4) DEFAULT 0
);
CREATE INDEX IX_ALM_EntSal_Dia ON ALM_EntSal (Id_Departamento, Fecha);
