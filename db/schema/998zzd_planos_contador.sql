-- The number of the last floor-plan save; every row a save writes carries it. Null counts 0.
ALTER TABLE Configuracion ADD COLUMN PlanningMesas INTEGER;
