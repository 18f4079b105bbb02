-- The hotel's functions and procedures at their cheapest (schema dbo), for measuring the
-- program's own share of a posting: a fixed business date, folio 500, item 1001.
CREATE SCHEMA IF NOT EXISTS dbo;
CREATE OR REPLACE FUNCTION dbo.fn_get_fecha_hotel(pcodigohot varchar) RETURNS date
    LANGUAGE sql AS $$ SELECT DATE '2026-03-14' $$;
CREATE OR REPLACE FUNCTION dbo.fn_get_folio_concepto(pcodigohot varchar, pcero varchar,
    phabitacion varchar, pconcepto varchar) RETURNS integer LANGUAGE sql AS $$ SELECT 500 $$;
CREATE OR REPLACE FUNCTION dbo.sp_folio_cargo(
    pid_folio integer, pcodigohot varchar, pcodigocp varchar, ptextofra varchar,
    pregimen varchar, pcantidad integer, pimporte numeric(19,3), pfijodescuento numeric(19,3),
    pporctax numeric(5,2), pporcdesc numeric(5,2), pvaloroferta numeric(19,3),
    pporcoferta numeric(5,2), pimpincluido boolean, pmoneda varchar, ppax integer,
    pfecha_visual date, pfecha_cargoaut date, pfecha_hotel_cargo date, ptabla integer,
    porigen varchar, pid_departamento integer, pcodusuario varchar, pid_usuario integer,
    pnumticket integer, pmanual boolean, pcp_venta boolean, pcp_produccion boolean,
    ptipo_item char(1), pvisible boolean, pvisible_fra boolean, pid_folio_agrup integer,
    pid_folio_depende integer, pid_folio_elimina integer, pid_dreserva_detalle integer,
    pid_drservicio_detalle integer, pcodigocp_comida varchar, pimporte_comida numeric(19,3),
    pimpuesto_comida numeric(5,2), pcodigocp_bebida varchar, pimporte_bebida numeric(19,3),
    pimpuesto_bebida numeric(5,2), pcodigocp_otros varchar, pimporte_otros numeric(19,3),
    pimpuesto_otros numeric(5,2)) RETURNS integer
    LANGUAGE sql AS $$ SELECT 1001 $$;
