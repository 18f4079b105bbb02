-- The tax integrations' review windows show something on a new site: two TicketBAI documents
-- of the restaurant, one accepted and one rejected by the authority, and one Verifactu
-- submission still waiting for the middleware. Their dates move to the day before the site is
-- created, which is what both windows list when they open. Both documents are signed, so no
-- close waits behind them; the numbers lie far past the site's counters.
INSERT INTO TICKETBAI_DETALLE (DEPARTAMENTO, SerieFactura, Factura, Fecha_recepcion, Hora,
    Huella_TBAI, Signature_TBAI, URL_QR_TBAI, XML_FIRMADO_TBAI, RESPUESTA_TBAI, ESTADO,
    DESCRIPCION, CODIGO_VALIDACION, DESCRIPCION_VALIDACION, FECHA_ENVIO, PROCESADA)
VALUES
    (1, 'TB', 9001, '2026-01-01', '13:45:10',
     'TBAI-B00000000-010126-DEMO9001AAAAA-123', 'DEMO9001AAAAAFIRMA',
     'https://tbai.prep.gipuzkoa.eus/qr/?id=TBAI-B00000000-010126-DEMO9001AAAAA-123&s=TB&nf=9001&i=24.20&cr=123',
     '<?xml version="1.0" encoding="UTF-8"?><T:TicketBai xmlns:T="urn:ticketbai:emision"><Cabecera><IDVersionTBAI>1.2</IDVersionTBAI></Cabecera><Factura><CabeceraFactura><SerieFactura>TB</SerieFactura><NumFactura>9001</NumFactura><FechaExpedicionFactura>01-01-2026</FechaExpedicionFactura><HoraExpedicionFactura>13:45:10</HoraExpedicionFactura></CabeceraFactura></Factura></T:TicketBai>',
     '<?xml version="1.0" encoding="UTF-8"?><ns2:TicketBaiResponse xmlns:ns2="urn:ticketbai:emision"><Salida><IdentificadorTBAI>TBAI-B00000000-010126-DEMO9001AAAAA-123</IdentificadorTBAI><FechaRecepcion>01-01-2026 13:45:12</FechaRecepcion><Estado>00</Estado><Descripcion>Recibido</Descripcion></Salida></ns2:TicketBaiResponse>',
     '00', 'Recibido', NULL, NULL, '2026-01-01', 1),
    (1, 'TB', 9002, '2026-01-01', '14:02:33',
     'TBAI-B00000000-010126-DEMO9002BBBBB-045', 'DEMO9002BBBBBFIRMA',
     'https://tbai.prep.gipuzkoa.eus/qr/?id=TBAI-B00000000-010126-DEMO9002BBBBB-045&s=TB&nf=9002&i=8.80&cr=045',
     '<?xml version="1.0" encoding="UTF-8"?><T:TicketBai xmlns:T="urn:ticketbai:emision"><Cabecera><IDVersionTBAI>1.2</IDVersionTBAI></Cabecera><Factura><CabeceraFactura><SerieFactura>TB</SerieFactura><NumFactura>9002</NumFactura><FechaExpedicionFactura>01-01-2026</FechaExpedicionFactura><HoraExpedicionFactura>14:02:33</HoraExpedicionFactura></CabeceraFactura></Factura></T:TicketBai>',
     '<?xml version="1.0" encoding="UTF-8"?><ns2:TicketBaiResponse xmlns:ns2="urn:ticketbai:emision"><Salida><IdentificadorTBAI>TBAI-B00000000-010126-DEMO9002BBBBB-045</IdentificadorTBAI><FechaRecepcion>01-01-2026 14:02:35</FechaRecepcion><Estado>01</Estado><Descripcion>Rechazado</Descripcion><ResultadosValidacion><Codigo>005</Codigo><Descripcion>Firma inválida</Descripcion></ResultadosValidacion></Salida></ns2:TicketBaiResponse>',
     '01', 'Rechazado', '005', 'Firma inválida', '2026-01-01', 1);

INSERT INTO VERIFACTU_ENVIOS (departamento, Factura, Fecha_Expedicion, Hora, TipoOperacion,
    EstadoEnvio, EstadoRegistro, NombreRazon, NifEmisor, TaxRate, TaxBase, TaxAmount, jsonSend,
    NumSerieFactura, SerieTicket, N_Tiquet, FechaFactura)
VALUES (1, 'FS9001', '2026-01-01', '21:10:00', 'Alta', 'Pending', 'Pending',
    'Restaurante de Pruebas S.L.', 'B00000000', 10, 22.00, 2.20,
    '{"invoiceNumber":"FS9001","issueDate":"01-01-2026","totalAmount":24.20}', 'FS9001', 'FS',
    9001, '2026-01-01');
