-- Payment methods of the demo restaurant (1) and bar (2): cash, cards, room charge,
-- invitation, discount, a meal voucher and a company credit account.
INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo, Codigo_Front, CODIGO_PMS_CLOUD,
    IDFOLIO_PMS_CLOUD, EsTicket, ImporteTicket, EsCredito, CopiasImp, NoActuFront, ImprimePieTicket,
    EsTipoSociedad, NoAbrirCajonManual, PideCodigoCheque, PideClienteCobro) VALUES
(1, 1, 'Efectivo', 0, 'EFE', 'CASH', 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0),
(1, 2, 'Visa', 1, 'VIS', 'VISA', 0, 0, 0, 0, 2, 0, 1, 0, 1, 0, 0),
(1, 3, 'Mastercard', 1, 'MAS', 'MC', 0, 0, 0, 0, 2, 0, 1, 0, 1, 0, 0),
(1, 4, 'Habitación', 2, 'HAB', 'ROOM', 1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0),
(1, 5, 'Invitación', 3, 'INV', '', 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0),
(1, 6, 'Descuentos', 4, 'DTO', '', 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0),
(1, 7, 'Ticket Restaurante', 1, 'TRE', 'VOUCHER', 0, 1, 9.5, 0, 1, 0, 1, 0, 1, 0, 0),
(1, 8, 'Cuenta Empresa', 1, 'EMP', 'CREDIT', 0, 0, 0, 1, 2, 0, 1, 1, 1, 0, 1),
(1, 9, 'Cheque Regalo', 1, 'CHR', 'GIFT', 0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 0),
(2, 1, 'Efectivo', 0, 'EFE', 'CASH', 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0),
(2, 2, 'Tarjeta', 1, 'TAR', 'CARD', 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0),
(2, 3, 'Habitación', 2, 'HAB', 'ROOM', 1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0),
(2, 4, 'Invitación', 3, 'INV', '', 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0),
(2, 5, 'Descuentos', 4, 'DTO', '', 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0);
