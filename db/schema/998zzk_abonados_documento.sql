-- The document a subscriber's credit came from, whole (TICKET alone does not tell a ticket from
-- a delivery note of the same number, nor one series from another), so that cancelling the
-- document finds the credit it gave. Movements written before these columns keep them Null: no
-- document is known for them.
ALTER TABLE DetalleCargosAbonados ADD COLUMN SERIE VARCHAR(20);
ALTER TABLE DetalleCargosAbonados ADD COLUMN ALBARAN INTEGER;
CREATE INDEX IX_DetalleCargosAbonados_Documento
    ON DetalleCargosAbonados (FK_DEPARTAMENTO, TICKET);
