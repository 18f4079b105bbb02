-- The set-menu picker's working list: the diner each dish is for, and the view the picker's
-- grid reads, with the description the lines grid shows.
ALTER TABLE TiraAbiertaMenu ADD COLUMN Persona INTEGER DEFAULT 0;

DROP VIEW IF EXISTS cTiraAbiertaMenus;

CREATE VIEW cTiraAbiertaMenus AS
SELECT TiraAbiertaMenu.*,
       TiraAbiertaMenu.Categoria AS IdCategoria,
       COALESCE(NULLIF(TiraAbiertaMenu."Desc", ''), Productos.Descripcion) AS Desc2
FROM TiraAbiertaMenu
LEFT JOIN Productos
       ON Productos.IdCategoria = TiraAbiertaMenu.Categoria
      AND Productos.IdProducto = TiraAbiertaMenu.Codigo;

CREATE INDEX IX_TiraAbiertaMenu_Menu ON TiraAbiertaMenu (ID);
