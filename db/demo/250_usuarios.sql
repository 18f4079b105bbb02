-- Back-office users of the start-up login: admin 1111 (administrator), caja 2222.
INSERT INTO Usuarios (Usuario, Password, Nivel, Nombre, PrecioCostePersonal) VALUES
('admin', '$argon2id$v=19$m=65536,t=2,p=1$uRXEiQ3XE6WHqN9mB4daZQ$SzhMN73/IVsuGh1oTx/8h3d66RI/aeenhMI1fXc93Kk', 99, 'Administrador', 0),
('caja', '$argon2id$v=19$m=65536,t=2,p=1$IxLyHoNmdwEBGzqGF+yzkQ$yhXG4ApadyZWtlCHtytOOQYEBJjX+dL64U9Duflc4Os', 10, 'Caja', 0);

-- Rights of the main menu's areas: the administrator passes every one; María may see the
-- listings and statistics only.
UPDATE Personal SET ManteProductos = 1, PermiteListados = 1 WHERE IdCodPersonal = 1;
UPDATE Personal SET PermiteListados = 1 WHERE IdCodPersonal = 2;

-- The main window shows the attendance frame and the best sellers.
UPDATE Parametros_KUZ SET Valor = '1' WHERE IDKuz = '1' AND Parametro = 'lControlPresencia';
INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor, INFORMACION) VALUES
    ('1', 'lVerGridVentas', '1', 'Ver los productos más vendidos en el menú principal');
