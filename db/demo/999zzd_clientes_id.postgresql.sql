-- The demo's customers came with their ids: new ones follow the highest.
SELECT setval(pg_get_serial_sequence('clientes', 'idcliente'),
    COALESCE((SELECT MAX(Idcliente) FROM Clientes), 0) + 1, false);
