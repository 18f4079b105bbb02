#include "support/HotelSql.h"

#include <QJsonDocument>

namespace kuz::test {

using platform::Db;
using platform::Status;

namespace {

// The procedure's signature and body, shared by the plain and the external one.
QString procedimiento(const QString &nombre)
{
    return QStringLiteral(R"SQL(
CREATE OR REPLACE FUNCTION dbo.@NOMBRE@(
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
    INSERT INTO dbo.llamadas (funcion, args) VALUES ('@NOMBRE@', jsonb_build_object(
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
)SQL")
        .replace(QStringLiteral("@NOMBRE@"), nombre);
}

QString funciones()
{
    return QStringLiteral(R"SQL(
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
)SQL");
}

Status guion(Db &db, const QString &clave, const QVariant &valor)
{
    auto r = db.exec(QStringLiteral("INSERT INTO dbo.guion (clave, valor) VALUES (?, ?) "
                                    "ON CONFLICT (clave) DO UPDATE SET valor = EXCLUDED.valor"),
        { clave, valor });
    return r.ok() ? Status() : Status::failureOf(r);
}

constexpr qint64 kCandado = 0x4b555a48; // one installer at a time per server

} // namespace

Status InstalaHotelSql(Db &db)
{
    if (auto r = db.scalar(QStringLiteral("SELECT pg_advisory_lock(?)"), { kCandado }); !r.ok())
        return Status::failureOf(r);
    Status st = db.runScript(funciones() + procedimiento(QStringLiteral("sp_folio_cargo"))
        + procedimiento(QStringLiteral("sp_folio_cargo_externo")));
    (void)db.scalar(QStringLiteral("SELECT pg_advisory_unlock(?)"), { kCandado });
    return st;
}

Status GuionFechaHotel(Db &db, const QDate &fecha, bool externo)
{
    const QString clave = externo ? QStringLiteral("fecha_externo") : QStringLiteral("fecha");
    return guion(db, clave, fecha.isValid() ? QVariant(fecha.toString(Qt::ISODate)) : QVariant());
}

Status GuionFolio(Db &db, int folio, const QString &concepto)
{
    return guion(db,
        concepto.isEmpty() ? QStringLiteral("folio") : QStringLiteral("folio:") + concepto,
        QString::number(folio));
}

Status GuionItem(Db &db, const QString &respuesta, int folio)
{
    auto r = db.exec(QStringLiteral("INSERT INTO dbo.respuestas (valor, folio) VALUES (?, ?)"),
        { respuesta, folio == 0 ? QVariant() : QVariant(folio) });
    return r.ok() ? Status() : Status::failureOf(r);
}

hotel::CargoFront CargoHabitacion807(const char *importe, const char *comida, const char *bebida,
    const char *otros, const char *tips)
{
    const auto eur = [](const char *t) {
        return platform::Importe::fromText(QString::fromUtf8(t)).valueOr(platform::Importe::max());
    };
    hotel::CargoFront c;
    c.dpto = 1;
    c.turno = QStringLiteral("Mañana");
    c.documento = 41;
    c.habitacion = QStringLiteral("807");
    c.comensales = 2;
    c.importe = eur(importe);
    c.comida = eur(comida);
    c.bebida = eur(bebida);
    c.otros = eur(otros);
    c.tips = eur(tips);
    c.dptoVista = 1;
    c.camareroVista = 2;
    return c;
}

std::vector<LlamadaHotel> LlamadasHotel(Db &db, bool soloCargos)
{
    std::vector<LlamadaHotel> out;
    auto filas = db.query(QStringLiteral("SELECT funcion, CAST(args AS text) FROM dbo.llamadas "
                                         "ORDER BY id"));
    if (!filas.ok())
        return out;
    for (const auto &f : *filas) {
        const QString funcion = f.value(0).toString();
        if (soloCargos && !funcion.startsWith(u"sp_"))
            continue;
        out.push_back(
            { funcion, QJsonDocument::fromJson(f.value(1).toString().toUtf8()).object() });
    }
    return out;
}

} // namespace kuz::test
