-- The month's invitations and guest services, for the invitation and guest listings.
-- Invitation tickets: on some days the restaurant's table 12 and the bar's table B2 were paid
-- with the department's "Invitación", authorised by the person in the first slot's name, each
-- with its invitation number (1 to 5 in the restaurant, 6 to 10 in the bar).
UPDATE TiraZ SET Fp0 = 5, FormadePago = 5, TicketInvitacion = (Z + 4) / 6,
    Nom0 = CASE WHEN Z % 12 = 2 THEN 'Dirección' ELSE 'Jefe de Sala' END
WHERE Departamento = 1 AND Mesa = '12' AND Z % 6 = 2;
UPDATE TiraZ SET Fp0 = 4, FormadePago = 4, TicketInvitacion = 5 + (Z + 2) / 6,
    Nom0 = 'Encargado Bar'
WHERE Departamento = 2 AND Mesa = 'B2' AND Z % 6 = 4;
UPDATE Configuracion SET TicketInvitacion = 11;

-- A few desserts of the restaurant's table 5 were invited on the bill: charged as an invitation
-- at no price, the ticket's takings without them.
UPDATE TiraZ SET TipoCargo = 'I', Importe = 0
WHERE Departamento = 1 AND Mesa = '5' AND Categoria = 4 AND Z % 5 = 2;
UPDATE TiraZ SET Imp0Iva = (
    SELECT (CAST(ROUND(SUM(CAST(t.Unidades AS NUMERIC(19,4)) * t.Importe) * 100, 0) AS INTEGER)
                * (100 - CAST(MAX(t.Dto) AS INTEGER)) + 50) / 100 / 100.0 - MAX(t.DtoClub)
    FROM TiraZ t
    WHERE t.Departamento = TiraZ.Departamento AND t.FechaHotel = TiraZ.FechaHotel
      AND t.N_Tiquet = TiraZ.N_Tiquet AND t.Albaran = TiraZ.Albaran)
WHERE Departamento = 1 AND Mesa = '5' AND Z % 5 = 2;
UPDATE TiraZ SET Imp0 = (CAST(ROUND(Imp0Iva * 100, 0) AS INTEGER) * 20 + 11) / 22 / 100.0
WHERE Departamento = 1 AND Mesa = '5' AND Z % 5 = 2;

-- The guest of room 101 is on an all-inclusive stay: some afternoons at the bar's table B2 were
-- hers.
UPDATE TiraZ SET AllInc = 1, Habitacion = '101', Nombre = 'Ana Torres', Hab0 = '101',
    Nom0 = 'Ana Torres'
WHERE Departamento = 2 AND Mesa = 'B2' AND Z % 4 = 1;

-- The breakfast room's control: rooms 101 (two guests) and 102 (one) every morning of the month,
-- room 101 with an extra breakfast on the 15th.
INSERT INTO Desayunos (Fecha, Departamento, Turno, Hab, CargosServidos, Contratados, Extras,
    Hora) VALUES
    ('2026-11-01', 2, 'Mañana', '101', 2, 2, 0, '08:11:00'),
    ('2026-11-01', 2, 'Mañana', '102', 1, 1, 0, '09:06:00'),
    ('2026-11-02', 2, 'Mañana', '101', 2, 2, 0, '08:12:00'),
    ('2026-11-02', 2, 'Mañana', '102', 1, 1, 0, '09:07:00'),
    ('2026-11-03', 2, 'Mañana', '101', 2, 2, 0, '08:13:00'),
    ('2026-11-03', 2, 'Mañana', '102', 1, 1, 0, '09:08:00'),
    ('2026-11-04', 2, 'Mañana', '101', 2, 2, 0, '08:14:00'),
    ('2026-11-04', 2, 'Mañana', '102', 1, 1, 0, '09:09:00'),
    ('2026-11-05', 2, 'Mañana', '101', 2, 2, 0, '08:15:00'),
    ('2026-11-05', 2, 'Mañana', '102', 1, 1, 0, '09:10:00'),
    ('2026-11-06', 2, 'Mañana', '101', 2, 2, 0, '08:16:00'),
    ('2026-11-06', 2, 'Mañana', '102', 1, 1, 0, '09:11:00'),
    ('2026-11-07', 2, 'Mañana', '101', 2, 2, 0, '08:17:00'),
    ('2026-11-07', 2, 'Mañana', '102', 1, 1, 0, '09:12:00'),
    ('2026-11-08', 2, 'Mañana', '101', 2, 2, 0, '08:18:00'),
    ('2026-11-08', 2, 'Mañana', '102', 1, 1, 0, '09:13:00'),
    ('2026-11-09', 2, 'Mañana', '101', 2, 2, 0, '08:19:00'),
    ('2026-11-09', 2, 'Mañana', '102', 1, 1, 0, '09:14:00'),
    ('2026-11-10', 2, 'Mañana', '101', 2, 2, 0, '08:20:00'),
    ('2026-11-10', 2, 'Mañana', '102', 1, 1, 0, '09:15:00'),
    ('2026-11-11', 2, 'Mañana', '101', 2, 2, 0, '08:21:00'),
    ('2026-11-11', 2, 'Mañana', '102', 1, 1, 0, '09:16:00'),
    ('2026-11-12', 2, 'Mañana', '101', 2, 2, 0, '08:22:00'),
    ('2026-11-12', 2, 'Mañana', '102', 1, 1, 0, '09:17:00'),
    ('2026-11-13', 2, 'Mañana', '101', 2, 2, 0, '08:23:00'),
    ('2026-11-13', 2, 'Mañana', '102', 1, 1, 0, '09:18:00'),
    ('2026-11-14', 2, 'Mañana', '101', 2, 2, 0, '08:24:00'),
    ('2026-11-14', 2, 'Mañana', '102', 1, 1, 0, '09:19:00'),
    ('2026-11-15', 2, 'Mañana', '101', 2, 2, 1, '08:25:00'),
    ('2026-11-15', 2, 'Mañana', '102', 1, 1, 0, '09:20:00'),
    ('2026-11-16', 2, 'Mañana', '101', 2, 2, 0, '08:26:00'),
    ('2026-11-16', 2, 'Mañana', '102', 1, 1, 0, '09:21:00'),
    ('2026-11-17', 2, 'Mañana', '101', 2, 2, 0, '08:27:00'),
    ('2026-11-17', 2, 'Mañana', '102', 1, 1, 0, '09:22:00'),
    ('2026-11-18', 2, 'Mañana', '101', 2, 2, 0, '08:28:00'),
    ('2026-11-18', 2, 'Mañana', '102', 1, 1, 0, '09:23:00'),
    ('2026-11-19', 2, 'Mañana', '101', 2, 2, 0, '08:29:00'),
    ('2026-11-19', 2, 'Mañana', '102', 1, 1, 0, '09:24:00'),
    ('2026-11-20', 2, 'Mañana', '101', 2, 2, 0, '08:10:00'),
    ('2026-11-20', 2, 'Mañana', '102', 1, 1, 0, '09:25:00'),
    ('2026-11-21', 2, 'Mañana', '101', 2, 2, 0, '08:11:00'),
    ('2026-11-21', 2, 'Mañana', '102', 1, 1, 0, '09:26:00'),
    ('2026-11-22', 2, 'Mañana', '101', 2, 2, 0, '08:12:00'),
    ('2026-11-22', 2, 'Mañana', '102', 1, 1, 0, '09:27:00'),
    ('2026-11-23', 2, 'Mañana', '101', 2, 2, 0, '08:13:00'),
    ('2026-11-23', 2, 'Mañana', '102', 1, 1, 0, '09:28:00'),
    ('2026-11-24', 2, 'Mañana', '101', 2, 2, 0, '08:14:00'),
    ('2026-11-24', 2, 'Mañana', '102', 1, 1, 0, '09:29:00'),
    ('2026-11-25', 2, 'Mañana', '101', 2, 2, 0, '08:15:00'),
    ('2026-11-25', 2, 'Mañana', '102', 1, 1, 0, '09:30:00'),
    ('2026-11-26', 2, 'Mañana', '101', 2, 2, 0, '08:16:00'),
    ('2026-11-26', 2, 'Mañana', '102', 1, 1, 0, '09:31:00'),
    ('2026-11-27', 2, 'Mañana', '101', 2, 2, 0, '08:17:00'),
    ('2026-11-27', 2, 'Mañana', '102', 1, 1, 0, '09:32:00'),
    ('2026-11-28', 2, 'Mañana', '101', 2, 2, 0, '08:18:00'),
    ('2026-11-28', 2, 'Mañana', '102', 1, 1, 0, '09:33:00'),
    ('2026-11-29', 2, 'Mañana', '101', 2, 2, 0, '08:19:00'),
    ('2026-11-29', 2, 'Mañana', '102', 1, 1, 0, '09:34:00'),
    ('2026-11-30', 2, 'Mañana', '101', 2, 2, 0, '08:20:00'),
    ('2026-11-30', 2, 'Mañana', '102', 1, 1, 0, '09:05:00');
