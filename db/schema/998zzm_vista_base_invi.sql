-- The closed lines as the invitation listings read them: a line's document, its units and food
-- and drink parts, and the ticket's first payment slot (room, name, amount, method) with its
-- invitation number, carried on every line of the ticket.
CREATE VIEW Base_Invi AS
SELECT Departamento, FechaHotel, N_Tiquet, Albaran, Dto, Unidades, MiTotal, MiComida, MiBebida,
       Hab0, Nom0, Imp0, Fp0, TicketInvitacion
FROM Base_Esta;
