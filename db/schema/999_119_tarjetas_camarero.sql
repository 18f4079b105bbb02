-- A waiter's card is kept for the department his staff row carries; cards already given take
-- their waiter's department.
ALTER TABLE TarjetasCamarero ADD COLUMN IdDepartamento INTEGER;
UPDATE TarjetasCamarero SET IdDepartamento = (SELECT P.IdCodDpto FROM Personal P
    WHERE P.IdCodPersonal = TarjetasCamarero.IdCamarero);
