-- What the combo maintenance stores with a group's dishes and with a set-menu group, and one row
-- per button of a dish group and one group per number, so a group saved by two terminals at
-- once ends as one whole set.
ALTER TABLE Combos ADD COLUMN CargaMaxPlatos INTEGER DEFAULT 0;
ALTER TABLE Combos ADD COLUMN OrdenPlato SMALLINT DEFAULT 0;
ALTER TABLE Config_Menus ADD COLUMN OrdenComanda INTEGER DEFAULT 0;

CREATE UNIQUE INDEX UX_Combos_Boton ON Combos (IdCategoria, IdProducto, FK_GRUPO, Orden);
CREATE UNIQUE INDEX UX_Config_Menus_Grupo ON Config_Menus (IdCategoria, IdProducto, Orden);
