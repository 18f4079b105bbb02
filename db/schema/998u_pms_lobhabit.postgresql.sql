-- The room cache gains a key of its own, so that a deposit is raised on one row when a room has
-- several.
ALTER TABLE PMS_LOBHABIT ADD COLUMN IdFila IDENTITY;
