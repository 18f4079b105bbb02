-- What a table split into equal parts is charged and the discount within that charge, on each of
-- its copied rows: a part's bill prints its share of that discount. Rows copied before these
-- columns keep them Null: their parts print no share.
ALTER TABLE Escote ADD COLUMN CobroDivision NUMERIC(19,4);
ALTER TABLE Escote ADD COLUMN DtoDivision NUMERIC(19,4);
