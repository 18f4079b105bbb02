-- Staff barred from moving a table to another department.
ALTER TABLE Personal ADD COLUMN NoTraspasoDptos SMALLINT NOT NULL DEFAULT 0;
