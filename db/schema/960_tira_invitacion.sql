-- The number of an invitation ticket on its closed lines; 0 on every other document.
ALTER TABLE Tira ADD COLUMN TicketInvitacion INTEGER NOT NULL DEFAULT 0;
