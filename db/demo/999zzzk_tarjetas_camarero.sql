-- The demo's waiter cards belong to their waiter's department.
UPDATE TarjetasCamarero SET IdDepartamento = (SELECT P.IdCodDpto FROM Personal P
    WHERE P.IdCodPersonal = TarjetasCamarero.IdCamarero);
