-- Floor plans of the demo site: the restaurant's dining room "Salón" (its default plan, with
-- the open tables 3 and 12, table 7 whose bill is out and a place of the bar, the restaurant's
-- extended-plan department) and its terrace "Terraza", whose tables take the prefix "T"; the
-- bar's counter "Barra". Positions in twips of the plan; a row without a table code is a plant
-- or a vase.
INSERT INTO PlanosDepartamentos (IdDepartamento, IdSala, Descripcion, CaracterMesa) VALUES
    (1, 1, 'Salón', NULL),
    (1, 2, 'Terraza', 'T'),
    (2, 1, 'Barra', NULL);

INSERT INTO PlanningMesa (Departamento, FK_Plano, Mesa, NumMesa, NumMesaDpto, PosX, PosY,
    NMesaPosX, NMesaPosY, CocinaPosX, CocinaPosY, Imagen, Fondo, Descripcion, Predeterminado,
    Configuracion, DptoOrigen)
VALUES
    (1, 'Salón', 1, '1', '1', 1200, 1200, 1200, 1980, 2160, 870, 1, '', 'Restaurante', 1, 1, 0),
    (1, 'Salón', 2, '2', '2', 1200, 3600, 1200, 4380, 2160, 3270, 1, '', 'Restaurante', 1, 1, 0),
    (1, 'Salón', 3, '3', '3', 3900, 1050, 3900, 2130, 5160, 720, 2, '', 'Restaurante', 1, 1, 0),
    (1, 'Salón', 4, '5', '5', 4050, 3300, 4050, 4530, 5010, 2970, 3, '', 'Restaurante', 1, 1, 0),
    (1, 'Salón', 5, '7', '7', 6600, 1050, 6600, 2130, 8310, 720, 4, '', 'Restaurante', 1, 1, 0),
    (1, 'Salón', 6, '8', '8', 6900, 3450, 6900, 4380, 7560, 3120, 7, '', 'Restaurante', 1, 1, 0),
    (1, 'Salón', 7, '12', '12', 9600, 1050, 9600, 2280, 10560, 720, 6, '', 'Restaurante', 1, 1, 0),
    (1, 'Salón', 8, '14', '14', 9600, 3300, 9600, 4530, 10560, 2970, 3, '', 'Restaurante', 1, 1, 0),
    (1, 'Salón', 9, '15', '15', 12000, 1200, 12000, 2280, 13260, 870, 2, '', 'Restaurante', 1, 1, 0),
    (1, 'Salón', 10, '101', '101', 12600, 3300, 12600, 4230, 12960, 2970, 5, '', 'Restaurante', 1, 1, 2),
    (1, 'Salón', 11, '', '', 8400, 6600, 8400, 7230, 8610, 6270, 3, '', 'Restaurante', 1, 1, 0),
    (1, 'Salón', 12, '', '', 450, 8700, 450, 9330, 810, 8370, 1, '', 'Restaurante', 1, 1, 0),
    (1, 'Salón', 13, '20', '20', 3900, 6300, 3900, 7380, 5610, 5970, 4, '', 'Restaurante', 1, 1, 0),
    (1, 'Salón', 14, '21', '21', 1200, 6300, 1200, 7080, 2160, 5970, 1, '', 'Restaurante', 1, 1, 0),
    (1, 'Salón', 15, '16', '16', 12000, 6300, 12000, 7230, 12660, 5970, 7, '', 'Restaurante', 1, 1, 0),
    (1, 'Terraza', 1, 'T1', 'T1', 1500, 1500, 1500, 2730, 2460, 1170, 3, '', 'Restaurante', 0, 1, 0),
    (1, 'Terraza', 2, 'T2', 'T2', 4500, 1500, 4500, 2730, 5460, 1170, 3, '', 'Restaurante', 0, 1, 0),
    (1, 'Terraza', 3, 'T3', 'T3', 7500, 1650, 7500, 2430, 8460, 1320, 1, '', 'Restaurante', 0, 1, 0),
    (1, 'Terraza', 4, 'T4', 'T4', 10500, 1650, 10500, 2580, 11160, 1320, 7, '', 'Restaurante', 0, 1, 0),
    (1, 'Terraza', 5, '', '', 1500, 6000, 1500, 6630, 1860, 5670, 2, '', 'Restaurante', 0, 1, 0),
    (1, 'Terraza', 6, '', '', 6000, 6000, 6000, 6630, 6360, 5670, 1, '', 'Restaurante', 0, 1, 0),
    (2, 'Barra', 1, '101', '101', 1500, 1500, 1500, 2730, 2460, 1170, 3, '', 'Bar', 1, 1, 0),
    (2, 'Barra', 2, '102', '102', 4500, 1500, 4500, 2430, 4860, 1170, 5, '', 'Bar', 1, 1, 0),
    (2, 'Barra', 3, '103', '103', 6000, 1500, 6000, 2430, 6360, 1170, 5, '', 'Bar', 1, 1, 0),
    (2, 'Barra', 4, 'B1', 'B1', 7500, 1500, 7500, 2430, 7860, 1170, 5, '', 'Bar', 1, 1, 0),
    (2, 'Barra', 5, '', '', 10500, 1500, 10500, 2130, 10710, 1170, 4, '', 'Bar', 1, 1, 0);
