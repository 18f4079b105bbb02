-- The agency's refusal of a record. It stays in the queue, where the records' window and the
-- queue's resend still find it, but the sends behind it in its series no longer wait for it: the
-- agency keeps its verdict, and the same record sent again gets the same answer.
ALTER TABLE VERIFACTU_ENVIOS ADD COLUMN Rechazado SMALLINT NOT NULL DEFAULT 0;
