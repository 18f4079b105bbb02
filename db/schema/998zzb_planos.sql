-- Floor plans: the rooms of each department, where every table is drawn on them, and the state
-- of every open table as the live floor plan colours it.
ALTER TABLE PlanningMesa ADD COLUMN NumMesaDpto VARCHAR(20);
ALTER TABLE PlanningMesa ADD COLUMN PosX REAL;
ALTER TABLE PlanningMesa ADD COLUMN PosY REAL;
ALTER TABLE PlanningMesa ADD COLUMN NMesaPosX REAL;
ALTER TABLE PlanningMesa ADD COLUMN NMesaPosY REAL;
ALTER TABLE PlanningMesa ADD COLUMN CocinaPosX REAL;
ALTER TABLE PlanningMesa ADD COLUMN CocinaPosY REAL;
ALTER TABLE PlanningMesa ADD COLUMN Imagen SMALLINT;
ALTER TABLE PlanningMesa ADD COLUMN Fondo VARCHAR(260);
ALTER TABLE PlanningMesa ADD COLUMN Descripcion VARCHAR(100);
ALTER TABLE PlanningMesa ADD COLUMN Predeterminado SMALLINT NOT NULL DEFAULT 0;
ALTER TABLE PlanningMesa ADD COLUMN Configuracion SMALLINT;

CREATE TABLE PlanosDepartamentos (
    IdDepartamento INTEGER NOT NULL,
    IdSala INTEGER NOT NULL,
    Descripcion VARCHAR(50) NOT NULL,
    CaracterMesa VARCHAR(10),
    PRIMARY KEY (IdDepartamento, IdSala)
);

-- One row per open table: a table whose lines disagree shows its pending state, one whose
-- lines carry no state is open.
CREATE VIEW MesasAbiertasP AS
SELECT Departamento, Mesa, COALESCE(MAX(Edo), 'Abierta') AS Edo
FROM TiraAbierta
GROUP BY Departamento, Mesa;
