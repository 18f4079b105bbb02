-- The time of day a product's stock row of the day was opened from the products window.
ALTER TABLE Inventario ADD COLUMN HORA TIME;
