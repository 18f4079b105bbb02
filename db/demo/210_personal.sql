-- Demo staff. Passwords: 1 Administrador 1111, 2 María 2222, 3 Jorge 3333, 5 Carmen 4444;
-- 4 Lucía has none. Clave holds their salted hashes.
INSERT INTO Personal (IdCodPersonal, Nombre, Clave, IdCodDpto, ControlPresencia, ADMIN, Mantenimiento,
    NoPuedeTraspasarLineas, NoPuedePropinas, PuedeVerTodosTickets, NoModiArticulos, PuedeInvitar,
    NoAnulaLin, NoImpPreFac, NoImpCopiaTicket, Anular, CambioTarifa, Lectura, NoCierreTicketCero,
    BloquearX, BloquearZ, NoAbrirCajonManual, BloqueoCobro, CobroBloquea) VALUES
(1, 'Administrador', '$argon2id$v=19$m=65536,t=2,p=1$F6dUySJUQDAsx8yhQsomOA$YQ0yXyv1o+rsSM4wHX7XWCiMVpFQlpFknTLro9EjUis', 1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, NULL),
(2, 'María López', '$argon2id$v=19$m=65536,t=2,p=1$JSRLEVjYF8N2uD4vIQAKvQ$jUxz4OGFJEOa/Qwa1V+GHYU8yckXkmO3J+eNATPXoMg', 1, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, NULL),
(3, 'Jorge Martín', '$argon2id$v=19$m=65536,t=2,p=1$2Y+4ooadm1941HT6/AUGkQ$JspvqseadFC11szn0HIfBQA5CkwnXuUke9kvzRJXWNw', 2, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1, '3,4'),
(4, 'Lucía Gómez', NULL, 2, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1, 0, NULL),
(5, 'Carmen Ruiz', '$argon2id$v=19$m=65536,t=2,p=1$p0rOsmg6oVw8uBnyVt1tDA$Fdvnapq9XR2xmZWToXLsuXSsxWOsDK+mvs2rRhshP78', 2, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, NULL);

INSERT INTO TarjetasCamarero (IdTarjeta, IdCamarero) VALUES
(1001, 2), (1002, 2), (2001, 3), (2002, 4);
