-- Stand-ins of the hotel database's functions and procedures (schema dbo), for the tests and
-- for trying the SQL link by hand: psql -d <site database> -f tests/support/hotel_dbo.sql.
-- Every call is recorded in dbo.llamadas with its named arguments; dbo.guion holds the business
-- date ('fecha', 'fecha_externo') and the folios ('folio', or 'folio:<concept>'); dbo.respuestas
-- the next answers of the posting procedure (an item, 'error:<text>' or 'sleep:<s>', for any
-- folio or for one), a new item when none is left.
CREATE SCHEMA IF NOT EXISTS dbo;
CREATE TABLE IF NOT EXISTS dbo.guion (clave varchar(100) PRIMARY KEY, valor text);
CREATE TABLE IF NOT EXISTS dbo.llamadas (id serial PRIMARY KEY, funcion varchar(60), args jsonb);
CREATE TABLE IF NOT EXISTS dbo.respuestas (id serial PRIMARY KEY, valor text, folio integer);
CREATE OR REPLACE FUNCTION dbo.fn_get_fecha_hotel(pcodigohot varchar) RETURNS date AS $$
BEGIN
    INSERT INTO dbo.llamadas (funcion, args)
        VALUES ('fn_get_fecha_hotel', jsonb_build_object('pCODIGOHOT', pcodigohot));
    RETURN (SELECT valor::date FROM dbo.guion WHERE clave = 'fecha');
END $$ LANGUAGE plpgsql;
CREATE OR REPLACE FUNCTION dbo.fn_get_fecha_hotel_externo(pcodigohot varchar) RETURNS date AS $$
BEGIN
    INSERT INTO dbo.llamadas (funcion, args)
        VALUES ('fn_get_fecha_hotel_externo', jsonb_build_object('pCODIGOHOT', pcodigohot));
    RETURN (SELECT valor::date FROM dbo.guion WHERE clave = 'fecha_externo');
END $$ LANGUAGE plpgsql;
CREATE OR REPLACE FUNCTION dbo.fn_get_folio_concepto(pcodigohot varchar, pcero varchar,
    phabitacion varchar, pconcepto varchar) RETURNS integer AS $$
BEGIN
    INSERT INTO dbo.llamadas (funcion, args) VALUES ('fn_get_folio_concepto', jsonb_build_object(
        'pCODIGOHOT', pcodigohot, 'pCERO', pcero, 'pHABITACION', phabitacion,
        'pCONCEPTO', pconcepto));
    RETURN COALESCE((SELECT valor::integer FROM dbo.guion WHERE clave = 'folio:' || pconcepto),
        (SELECT valor::integer FROM dbo.guion WHERE clave = 'folio'));
END $$ LANGUAGE plpgsql;
CREATE OR REPLACE FUNCTION dbo.fn_get_folio_concepto_externo(pcodigohot varchar, pcero varchar,
    phabitacion varchar, pconcepto varchar) RETURNS integer AS $$
BEGIN
    INSERT INTO dbo.llamadas (funcion, args) VALUES ('fn_get_folio_concepto_externo',
        jsonb_build_object('pCODIGOHOT', pcodigohot, 'pCERO', pcero, 'pHABITACION', phabitacion,
        'pCONCEPTO', pconcepto));
    RETURN COALESCE((SELECT valor::integer FROM dbo.guion WHERE clave = 'folio:' || pconcepto),
        (SELECT valor::integer FROM dbo.guion WHERE clave = 'folio'));
END $$ LANGUAGE plpgsql;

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
    pimpuesto_otros numeric(5,2)) RETURNS integer AS $$
DECLARE
    r record;
    n integer;
BEGIN
    INSERT INTO dbo.llamadas (funcion, args) VALUES (
        COALESCE(NULLIF(current_setting('kuz.procedimiento', true), ''), 'sp_folio_cargo'),
        jsonb_build_object(
        'pID_FOLIO', pid_folio, 'pCODIGOHOT', pcodigohot, 'pCODIGOCP', pcodigocp,
        'pTEXTOFRA', ptextofra, 'pREGIMEN', pregimen, 'pCANTIDAD', pcantidad,
        'pIMPORTE', pimporte, 'pFIJODESCUENTO', pfijodescuento, 'pPORCTAX', pporctax,
        'pPORCDESC', pporcdesc, 'pVALOROFERTA', pvaloroferta, 'pPORCOFERTA', pporcoferta,
        'pIMPINCLUIDO', pimpincluido, 'pMONEDA', pmoneda, 'pPAX', ppax,
        'pFECHA_VISUAL', pfecha_visual, 'pFECHA_CARGOAUT', pfecha_cargoaut,
        'pFECHA_HOTEL_CARGO', pfecha_hotel_cargo, 'pTABLA', ptabla, 'pORIGEN', porigen,
        'pID_DEPARTAMENTO', pid_departamento, 'pCODUSUARIO', pcodusuario,
        'pID_USUARIO', pid_usuario, 'pNUMTICKET', pnumticket, 'pMANUAL', pmanual,
        'pCP_VENTA', pcp_venta, 'pCP_PRODUCCION', pcp_produccion, 'pTIPO_ITEM', ptipo_item,
        'pVISIBLE', pvisible, 'pVISIBLE_FRA', pvisible_fra, 'pID_FOLIO_AGRUP', pid_folio_agrup,
        'pID_FOLIO_DEPENDE', pid_folio_depende, 'pID_FOLIO_ELIMINA', pid_folio_elimina,
        'pID_DRESERVA_DETALLE', pid_dreserva_detalle,
        'pID_DRSERVICIO_DETALLE', pid_drservicio_detalle,
        'pCODIGOCP_COMIDA', pcodigocp_comida, 'pIMPORTE_COMIDA', pimporte_comida,
        'pIMPUESTO_COMIDA', pimpuesto_comida, 'pCODIGOCP_BEBIDA', pcodigocp_bebida,
        'pIMPORTE_BEBIDA', pimporte_bebida, 'pIMPUESTO_BEBIDA', pimpuesto_bebida,
        'pCODIGOCP_OTROS', pcodigocp_otros, 'pIMPORTE_OTROS', pimporte_otros,
        'pIMPUESTO_OTROS', pimpuesto_otros));
    SELECT id, valor INTO r FROM dbo.respuestas WHERE folio IS NULL OR folio = pid_folio
        ORDER BY id LIMIT 1;
    IF NOT FOUND THEN
        SELECT count(*) INTO n FROM dbo.llamadas WHERE funcion LIKE 'sp_%';
        RETURN 1000 + n;
    END IF;
    DELETE FROM dbo.respuestas WHERE id = r.id;
    IF r.valor LIKE 'error:%' THEN
        RAISE EXCEPTION '%', substr(r.valor, 7);
    ELSIF r.valor LIKE 'sleep:%' THEN
        PERFORM pg_sleep(substr(r.valor, 7)::double precision);
        RETURN 1;
    END IF;
    RETURN r.valor::integer;
END $$ LANGUAGE plpgsql;

-- The external server's twin answers alike and is recorded under its own name.
CREATE OR REPLACE FUNCTION dbo.sp_folio_cargo_externo(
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
    pimpuesto_otros numeric(5,2)) RETURNS integer AS $$
DECLARE
    n integer;
BEGIN
    PERFORM set_config('kuz.procedimiento', 'sp_folio_cargo_externo', true);
    n := dbo.sp_folio_cargo(pid_folio, pcodigohot, pcodigocp, ptextofra, pregimen, pcantidad,
        pimporte, pfijodescuento, pporctax, pporcdesc, pvaloroferta, pporcoferta, pimpincluido,
        pmoneda, ppax, pfecha_visual, pfecha_cargoaut, pfecha_hotel_cargo, ptabla, porigen,
        pid_departamento, pcodusuario, pid_usuario, pnumticket, pmanual, pcp_venta, pcp_produccion,
        ptipo_item, pvisible, pvisible_fra, pid_folio_agrup, pid_folio_depende, pid_folio_elimina,
        pid_dreserva_detalle, pid_drservicio_detalle, pcodigocp_comida, pimporte_comida,
        pimpuesto_comida, pcodigocp_bebida, pimporte_bebida, pimpuesto_bebida, pcodigocp_otros,
        pimporte_otros, pimpuesto_otros);
    PERFORM set_config('kuz.procedimiento', '', true);
    RETURN n;
END $$ LANGUAGE plpgsql;

-- The invitation postings take the next answer of dbo.respuestas as the charge does ('error:'
-- raises, 'sleep:' waits) and answer 1; the _externo twin is recorded under its own name.
CREATE OR REPLACE FUNCTION dbo.sp_folio_cargo_invitacion(
    pcodigohot varchar, pcodinvitacion varchar, pdescinvitacion varchar, ptipo varchar,
    pfecha date, pconcepto varchar, pcantidad integer, pprecio numeric(19,3),
    pimporte numeric(19,3), pcomida numeric(19,3), pbebida numeric(19,3), potros numeric(19,3),
    ppax integer, phora timestamp, pticket varchar, pcos_precio numeric(19,3),
    pcos_comida numeric(19,3), pcos_bebida numeric(19,3), pcos_otros numeric(19,3),
    pmoneda varchar, pmotivo varchar) RETURNS integer AS $$
DECLARE
    r record;
BEGIN
    INSERT INTO dbo.llamadas (funcion, args) VALUES (
        COALESCE(NULLIF(current_setting('kuz.procedimiento', true), ''),
            'sp_folio_cargo_invitacion'),
        jsonb_build_object(
        'pCODIGOHOT', pcodigohot, 'pCODINVITACION', pcodinvitacion,
        'pDESCINVITACION', pdescinvitacion, 'pTIPO', ptipo, 'pFECHA', pfecha,
        'pCONCEPTO', pconcepto, 'pCANTIDAD', pcantidad, 'pPRECIO', pprecio,
        'pIMPORTE', pimporte, 'pCOMIDA', pcomida, 'pBEBIDA', pbebida, 'pOTROS', potros,
        'pPAX', ppax, 'pHORA', phora, 'pTICKET', pticket, 'pCOS_PRECIO', pcos_precio,
        'pCOS_COMIDA', pcos_comida, 'pCOS_BEBIDA', pcos_bebida, 'pCOS_OTROS', pcos_otros,
        'pMONEDA', pmoneda, 'pMOTIVO', pmotivo));
    SELECT id, valor INTO r FROM dbo.respuestas WHERE folio IS NULL ORDER BY id LIMIT 1;
    IF FOUND THEN
        DELETE FROM dbo.respuestas WHERE id = r.id;
        IF r.valor LIKE 'error:%' THEN
            RAISE EXCEPTION '%', substr(r.valor, 7);
        ELSIF r.valor LIKE 'sleep:%' THEN
            PERFORM pg_sleep(substr(r.valor, 7)::double precision);
        END IF;
    END IF;
    RETURN 1;
END $$ LANGUAGE plpgsql;

CREATE OR REPLACE FUNCTION dbo.sp_folio_cargo_invitacion_externo(
    pcodigohot varchar, pcodinvitacion varchar, pdescinvitacion varchar, ptipo varchar,
    pfecha date, pconcepto varchar, pcantidad integer, pprecio numeric(19,3),
    pimporte numeric(19,3), pcomida numeric(19,3), pbebida numeric(19,3), potros numeric(19,3),
    ppax integer, phora timestamp, pticket varchar, pcos_precio numeric(19,3),
    pcos_comida numeric(19,3), pcos_bebida numeric(19,3), pcos_otros numeric(19,3),
    pmoneda varchar, pmotivo varchar) RETURNS integer AS $$
DECLARE
    n integer;
BEGIN
    PERFORM set_config('kuz.procedimiento', 'sp_folio_cargo_invitacion_externo', true);
    n := dbo.sp_folio_cargo_invitacion(pcodigohot, pcodinvitacion, pdescinvitacion, ptipo,
        pfecha, pconcepto, pcantidad, pprecio, pimporte, pcomida, pbebida, potros, ppax, phora,
        pticket, pcos_precio, pcos_comida, pcos_bebida, pcos_otros, pmoneda, pmotivo);
    PERFORM set_config('kuz.procedimiento', '', true);
    RETURN n;
END $$ LANGUAGE plpgsql;

-- The occupied-rooms dialog's folio lists. dbo.folios_kuz holds the hotel's folios by hotel
-- code; a request (sp_lista_folio_kuz) copies them under a new number into dbo.lista_folio_kuz,
-- the table function lists them, and the delete procedure drops them. The _externo twins work
-- alike and are recorded under their own names.
CREATE TABLE IF NOT EXISTS dbo.folios_kuz (codigohot varchar(3), codfolio varchar(20),
    nombre varchar(100), huespedes varchar(100), idfolio integer, regimen varchar(20),
    pax integer, checkin date, checkout date);
CREATE TABLE IF NOT EXISTS dbo.peticiones_kuz (id serial PRIMARY KEY, codigohot varchar(3));
CREATE TABLE IF NOT EXISTS dbo.lista_folio_kuz (id_peticion integer, codfolio varchar(20),
    nombre varchar(100), huespedes varchar(100), idfolio integer, regimen varchar(20),
    pax integer, checkin date, checkout date);
CREATE OR REPLACE FUNCTION dbo.prepara_lista_folio_kuz(pfuncion varchar, pcodigohot varchar,
    pcodfolio varchar) RETURNS integer AS $$
DECLARE
    n integer;
BEGIN
    INSERT INTO dbo.llamadas (funcion, args) VALUES (pfuncion,
        jsonb_build_object('pCODIGOHOT', pcodigohot, 'pCODFOLIO', pcodfolio));
    INSERT INTO dbo.peticiones_kuz (codigohot) VALUES (pcodigohot) RETURNING id INTO n;
    INSERT INTO dbo.lista_folio_kuz SELECT n, f.codfolio, f.nombre, f.huespedes, f.idfolio,
        f.regimen, f.pax, f.checkin, f.checkout FROM dbo.folios_kuz f
        WHERE f.codigohot = pcodigohot AND (pcodfolio = '' OR f.codfolio = pcodfolio);
    RETURN n;
END $$ LANGUAGE plpgsql;
CREATE OR REPLACE FUNCTION dbo.sp_lista_folio_kuz(pcodigohot varchar, pcodfolio varchar)
    RETURNS integer AS $$
    SELECT dbo.prepara_lista_folio_kuz('sp_lista_folio_kuz', pcodigohot, pcodfolio);
$$ LANGUAGE sql;
CREATE OR REPLACE FUNCTION dbo.sp_lista_folio_kuz_externo(pcodigohot varchar, pcodfolio varchar)
    RETURNS integer AS $$
    SELECT dbo.prepara_lista_folio_kuz('sp_lista_folio_kuz_externo', pcodigohot, pcodfolio);
$$ LANGUAGE sql;
CREATE OR REPLACE FUNCTION dbo.fn_tabla_lista_folio_kuz(pid integer) RETURNS TABLE (
    codfolio varchar, nombre varchar, huespedes varchar, idfolio integer, regimen varchar,
    pax integer, checkin date, checkout date) AS $$
    SELECT l.codfolio, l.nombre, l.huespedes, l.idfolio, l.regimen, l.pax, l.checkin, l.checkout
        FROM dbo.lista_folio_kuz l WHERE l.id_peticion = pid;
$$ LANGUAGE sql;
CREATE OR REPLACE FUNCTION dbo.fn_tabla_lista_folio_kuz_externo(pid integer) RETURNS TABLE (
    codfolio varchar, nombre varchar, huespedes varchar, idfolio integer, regimen varchar,
    pax integer, checkin date, checkout date) AS $$
    SELECT * FROM dbo.fn_tabla_lista_folio_kuz(pid);
$$ LANGUAGE sql;
CREATE OR REPLACE FUNCTION dbo.borra_lista_folio_kuz(pfuncion varchar, pid integer)
    RETURNS integer AS $$
BEGIN
    INSERT INTO dbo.llamadas (funcion, args)
        VALUES (pfuncion, jsonb_build_object('pID_PETICION', pid));
    DELETE FROM dbo.lista_folio_kuz WHERE id_peticion = pid;
    RETURN 0;
END $$ LANGUAGE plpgsql;
CREATE OR REPLACE FUNCTION dbo.sp_delete_lista_folio_kuz(pid_peticion integer)
    RETURNS integer AS $$
    SELECT dbo.borra_lista_folio_kuz('sp_delete_lista_folio_kuz', pid_peticion);
$$ LANGUAGE sql;
CREATE OR REPLACE FUNCTION dbo.sp_delete_lista_folio_kuz_externo(pid_peticion integer)
    RETURNS integer AS $$
    SELECT dbo.borra_lista_folio_kuz('sp_delete_lista_folio_kuz_externo', pid_peticion);
$$ LANGUAGE sql;

-- The hotel's folios of each room: dbo.folios holds what dbo.fn_tabla_lista_folio (and its
-- _externo twin, by the row's externo flag) answers for a hotel and a room.
CREATE TABLE IF NOT EXISTS dbo.folios (id serial PRIMARY KEY, codigohot varchar(10),
    habitacion varchar(30), situacion_folio varchar(1), fk_tipo_folio integer,
    nombre varchar(100), ocupante varchar(100), limite_credito numeric(19,4),
    fk_id_dreserva bigint, externo boolean NOT NULL DEFAULT false);
CREATE OR REPLACE FUNCTION dbo.folios_de(pfuncion varchar, pcodigohot varchar,
    phabitacion varchar, pcodfolio varchar, pexterno boolean)
    RETURNS TABLE (situacion_folio varchar, fk_tipo_folio integer, nombre varchar,
        ocupante varchar, limite_credito numeric, fk_id_dreserva bigint) AS $$
#variable_conflict use_column
BEGIN
    INSERT INTO dbo.llamadas (funcion, args) VALUES (pfuncion, jsonb_build_object(
        'pCODIGOHOT', pcodigohot, 'pHABITACION', phabitacion, 'pCODFOLIO', pcodfolio));
    RETURN QUERY SELECT f.situacion_folio, f.fk_tipo_folio, f.nombre, f.ocupante,
        f.limite_credito, f.fk_id_dreserva FROM dbo.folios f
        WHERE f.codigohot = pcodigohot AND f.habitacion = phabitacion AND f.externo = pexterno
        ORDER BY f.id;
END $$ LANGUAGE plpgsql;
CREATE OR REPLACE FUNCTION dbo.fn_tabla_lista_folio(pcodigohot varchar, phabitacion varchar,
    pcodfolio varchar)
    RETURNS TABLE (situacion_folio varchar, fk_tipo_folio integer, nombre varchar,
        ocupante varchar, limite_credito numeric, fk_id_dreserva bigint) AS $$
    SELECT * FROM dbo.folios_de('fn_tabla_lista_folio', pcodigohot, phabitacion, pcodfolio,
        false);
$$ LANGUAGE sql;
CREATE OR REPLACE FUNCTION dbo.fn_tabla_lista_folio_externo(pcodigohot varchar,
    phabitacion varchar, pcodfolio varchar)
    RETURNS TABLE (situacion_folio varchar, fk_tipo_folio integer, nombre varchar,
        ocupante varchar, limite_credito numeric, fk_id_dreserva bigint) AS $$
    SELECT * FROM dbo.folios_de('fn_tabla_lista_folio_externo', pcodigohot, phabitacion,
        pcodfolio, true);
$$ LANGUAGE sql;
