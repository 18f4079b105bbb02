-- The board-service register: one row per calendar date, room and shift, whatever the
-- department; two terminals charging the same room at once add to the same row.
CREATE TABLE Desayunos (
    Fecha DATE NOT NULL,
    Departamento INTEGER,
    Turno VARCHAR(50) NOT NULL,
    Hab VARCHAR(50) NOT NULL,
    CargosServidos INTEGER NOT NULL DEFAULT 0,
    Contratados INTEGER,
    Extras INTEGER NOT NULL DEFAULT 0,
    Pendientes INTEGER,
    ExtrasTotal INTEGER,
    Hora TIME,
    Concepto VARCHAR(255),
    UNIQUE (Fecha, Hab, Turno)
);

-- Captions of the contracted-detail frame.
ALTER TABLE ConceptosDesayunos ADD COLUMN DetalleConcepto1 VARCHAR(50);
ALTER TABLE ConceptosDesayunos ADD COLUMN DetalleConcepto2 VARCHAR(50);
ALTER TABLE ConceptosDesayunos ADD COLUMN DetalleConcepto3 VARCHAR(50);
