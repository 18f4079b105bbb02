-- The house burger offers two options placed apart on the options page, at positions 4 and 11
-- (the second row): the page opens with the first of them marked.
INSERT INTO Atributos (IdCategoria, IdProducto, IdCodAtributo, Categoria, Codigo, Descripcion,
    CTexto, CFondo, Precio, DescLibre)
VALUES
    (2, 205, 4, 0, 0, 'Sin cebolla', 0, 14, 0, 0),
    (2, 205, 11, 0, 0, 'Con queso', 0, 11, 1.00, 0);
