-- The breakfast shift of "Control de Salas": the half-board (MP) and bed-and-breakfast (AD)
-- stays each take one breakfast per person. The contracted-detail frame shows both codes, from
-- the first row of the table, whichever shift it is.
INSERT INTO ConceptosDesayunos (Turno, Concepto1, ServiciosConcepto1, Concepto2,
    ServiciosConcepto2, DetalleConcepto1, DetalleConcepto2) VALUES
    ('Mañana', 'MP', 1, 'AD', 1, 'MP', 'AD');
UPDATE ConceptosDesayunos SET DetalleConcepto1 = 'MP', DetalleConcepto2 = 'AD'
    WHERE DetalleConcepto1 IS NULL;
-- The front office's folder, with its room table LOBHABIT.DBF and its planning PLANNING.DBF:
-- the folder "hotel" of the program folder. The demo set-up copies the tables there, fills them
-- around the day it runs and makes this path whole.
UPDATE Configuracion SET cFrontInput = 'hotel\LOBHABIT.DBF' WHERE cFrontInput = '';
