-- The offline mode of the hotel link, off: "Configurar" -> "Parámetros" switches it on, and
-- room charges (807) then wait in OperacionesCargosFront until it is switched off again.
INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor, INFORMACION) VALUES
    ('1', 'lActivaModoOffline', '0', 'Modo OFFLINE: los cargos a habitación quedan en cola'),
    ('1', 'lActivaconexionLobcargoBBDD', '0', 'Los cargos al Front quedan en la base de datos');
