-- The wine tab's two sub-panels name their own panels (61 and 62) and are pages 1 and 2 of it.
UPDATE SubPestanas SET IdCodigoPestana = 61, IdCodigoSubPestana = 1, Grupo = 6,
    Descripcion = 'Tintos', Etiqueta = '', CFondo = 5, CTexto = 15, EsGrupo = 1
WHERE IdDepartamento = 1 AND IdCodigoPestanaPadre = 6 AND IdCodigoSubPestana = 61;
UPDATE SubPestanas SET IdCodigoPestana = 62, IdCodigoSubPestana = 2, Grupo = 6,
    Descripcion = 'Blancos y cavas', Etiqueta = '', CFondo = 5, CTexto = 15, EsGrupo = 1
WHERE IdDepartamento = 1 AND IdCodigoPestanaPadre = 6 AND IdCodigoSubPestana = 62;
