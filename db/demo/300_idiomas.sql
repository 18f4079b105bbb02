-- Translations of common ticket texts.
INSERT INTO Idiomas (Texto, Idioma1, Idioma2, Idioma3, Idioma4, Idioma5) VALUES
 ('Total', 'Total', 'Total', 'Total', 'Totale', 'Total'),
 ('Mesa', 'Mesa', 'Table', 'Table', 'Tavolo', 'Taula'),
 ('Camarero', 'Camarero', 'Waiter', 'Serveur', 'Cameriere', 'Cambrer'),
 ('Comensales', 'Comensales', 'Guests', 'Couverts', 'Coperti', 'Comensals'),
 ('Fecha', 'Fecha', 'Date', 'Date', 'Data', 'Data'),
 ('Hora', 'Hora', 'Time', 'Heure', 'Ora', 'Hora'),
 ('Unidades', 'Unidades', 'Units', 'Unités', 'Unità', 'Unitats'),
 ('Importe', 'Importe', 'Amount', 'Montant', 'Importo', 'Import'),
 ('Base Imponible', 'Base Imponible', 'Taxable Base', 'Base Imposable', 'Imponibile', 'Base Imposable'),
 ('IVA Incluido', 'IVA Incluido', 'VAT Included', 'TVA Incluse', 'IVA Inclusa', 'IVA Inclòs'),
 ('Factura Simplificada', 'Factura Simplificada', 'Simplified Invoice', 'Facture Simplifiée', 'Fattura Semplificata', 'Factura Simplificada'),
 ('Gracias por su visita', 'Gracias por su visita', 'Thank you for your visit', 'Merci de votre visite', 'Grazie per la visita', 'Gràcies per la visita'),
 ('Propina', 'Propina', 'Tip', 'Pourboire', 'Mancia', 'Propina'),
 ('Cambio', 'Cambio', 'Change', 'Monnaie', 'Resto', 'Canvi'),
 ('Entregado', 'Entregado', 'Tendered', 'Reçu', 'Consegnato', 'Lliurat');
