-- The open day's credit notes and tips of a department, which every X and Z reads: the few
-- lines that carry them, found without a pass over all the department's lines.
CREATE INDEX IX_Tira_Abonos ON Tira (Departamento, N_Tiquet) WHERE TicketAbona <> 0;
CREATE INDEX IX_Tira_Tips ON Tira (Departamento, N_Tiquet) WHERE Tips <> 0;
