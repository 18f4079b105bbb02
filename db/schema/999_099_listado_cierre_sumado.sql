-- What an hour of a staff member costs: the summed closing listing prices each attendance row
-- with it. Null counts as 0.
ALTER TABLE Personal ADD COLUMN CostePersonal NUMERIC(19,4);
