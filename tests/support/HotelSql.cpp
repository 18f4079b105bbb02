/*
 * Prepares and inspects a scripted hotel database for tests. An SQL script is installed first; the
 * Guion functions then store the answers the hotel side is to give, as rows in dbo.guion and
 * dbo.respuestas, and the calls logged in dbo.llamadas are read back as JSON for checking. A
 * sample room charge and the text of the charge statement complete the set. Database errors come
 * back as a Status, except when reading the log.
 */
#include "support/HotelSql.h"

#include "support/TestEnvironment.h"

#include <QFile>
#include <QJsonDocument>
#include <QStringList>

namespace kuz::test {

using platform::Db;
using platform::Status;

namespace {

// An upsert on `clave`: setting the same key again replaces its value, so the last call counts. An
// invalid QVariant stores Null and keeps the row.
Status guion(Db &db, const QString &clave, const QVariant &valor)
{
    auto r = db.exec(QStringLiteral("INSERT INTO dbo.guion (clave, valor) VALUES (?, ?) "
                                    "ON CONFLICT (clave) DO UPDATE SET valor = EXCLUDED.valor"),
        { clave, valor });
    return r.ok() ? Status() : Status::failureOf(r);
}

constexpr qint64 kCandado = 0x4b555a48; // one installer at a time per server

} // namespace

namespace {

Status instala(Db &db, const char *fichero)
{
    // Waits until another session holding the same key lets go. The lock belongs to the session,
    // not to a transaction, so it lasts until it is unlocked or the connection ends.
    if (auto r = db.scalar(QStringLiteral("SELECT pg_advisory_lock(?)"), { kCandado }); !r.ok())
        return Status::failureOf(r);
    QFile f(sourceDir() + QStringLiteral("/tests/support/") + QString::fromLatin1(fichero));
    // The outcome is kept instead of returned at once, so that the unlock below also runs when the
    // file cannot be read or the script fails. An early return would leave other installers
    // waiting while this connection lives.
    Status st = f.open(QIODevice::ReadOnly)
        ? db.runScript(QString::fromUtf8(f.readAll()))
        : Status::failure(QStringLiteral("No se puede leer ") + f.fileName());
    (void)db.scalar(QStringLiteral("SELECT pg_advisory_unlock(?)"), { kCandado });
    return st;
}

} // namespace

Status InstalaHotelSql(Db &db)
{
    return instala(db, "hotel_dbo.sql");
}

Status InstalaHotelSqlMinimo(Db &db)
{
    return instala(db, "hotel_dbo_minimo.sql");
}

Status GuionFechaHotel(Db &db, const QDate &fecha, bool externo)
{
    const QString clave = externo ? QStringLiteral("fecha_externo") : QStringLiteral("fecha");
    // The date is stored as ISO text, such as 2026-03-02; an invalid one stores Null under the
    // same key.
    return guion(db, clave, fecha.isValid() ? QVariant(fecha.toString(Qt::ISODate)) : QVariant());
}

Status GuionFolio(Db &db, int folio, const QString &concepto)
{
    // A concept gets a key of its own beside the general one: folio 12 for "BAR" is stored as
    // "folio:BAR" with the text "12", and leaves "folio" untouched.
    return guion(db,
        concepto.isEmpty() ? QStringLiteral("folio") : QStringLiteral("folio:") + concepto,
        QString::number(folio));
}

Status GuionItem(Db &db, const QString &respuesta, int folio)
{
    // A plain insert, unlike the keyed settings: repeated calls add rows instead of replacing the
    // earlier answer. Folio 0 is stored as Null.
    auto r = db.exec(QStringLiteral("INSERT INTO dbo.respuestas (valor, folio) VALUES (?, ?)"),
        { respuesta, folio == 0 ? QVariant() : QVariant(folio) });
    return r.ok() ? Status() : Status::failureOf(r);
}

hotel::CargoFront CargoHabitacion807(const char *importe, const char *comida, const char *bebida,
    const char *otros, const char *tips)
{
    const auto eur = [](const char *t) {
        // A text that is no amount becomes the largest amount, not zero, so a mistyped figure
        // stands out in the charge. The parts are not checked against `importe`.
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

// Takes 44 positional values, to be bound in the order of this list. The names before => tie them
// to the function's parameters, so reordering entries here changes what a caller must bind, even
// though the SQL stays valid. The casts give the parameters a type, also when the value is Null,
// and flags arrive as numbers: 0 is false, another number true.
QString SentenciaSpFolioCargo()
{
    QStringList args;
    for (const char *p :
        { "pid_folio => CAST(? AS integer)", "pcodigohot => CAST(? AS varchar)",
            "pcodigocp => CAST(? AS varchar)", "ptextofra => CAST(? AS varchar)",
            "pregimen => CAST(? AS varchar)", "pcantidad => CAST(? AS integer)",
            "pimporte => CAST(? AS numeric(19,3))", "pfijodescuento => CAST(? AS numeric(19,3))",
            "pporctax => CAST(? AS numeric(5,2))", "pporcdesc => CAST(? AS numeric(5,2))",
            "pvaloroferta => CAST(? AS numeric(19,3))", "pporcoferta => CAST(? AS numeric(5,2))",
            "pimpincluido => (? <> 0)", "pmoneda => CAST(? AS varchar)",
            "ppax => CAST(? AS integer)", "pfecha_visual => CAST(? AS date)",
            "pfecha_cargoaut => CAST(? AS date)", "pfecha_hotel_cargo => CAST(? AS date)",
            "ptabla => CAST(? AS integer)", "porigen => CAST(? AS varchar)",
            "pid_departamento => CAST(? AS integer)", "pcodusuario => CAST(? AS varchar)",
            "pid_usuario => CAST(? AS integer)", "pnumticket => CAST(? AS integer)",
            "pmanual => (? <> 0)", "pcp_venta => (? <> 0)", "pcp_produccion => (? <> 0)",
            "ptipo_item => CAST(? AS char(1))", "pvisible => (? <> 0)", "pvisible_fra => (? <> 0)",
            "pid_folio_agrup => CAST(? AS integer)", "pid_folio_depende => CAST(? AS integer)",
            "pid_folio_elimina => CAST(? AS integer)", "pid_dreserva_detalle => CAST(? AS integer)",
            "pid_drservicio_detalle => CAST(? AS integer)",
            "pcodigocp_comida => CAST(? AS varchar)", "pimporte_comida => CAST(? AS numeric(19,3))",
            "pimpuesto_comida => CAST(? AS numeric(5,2))", "pcodigocp_bebida => CAST(? AS varchar)",
            "pimporte_bebida => CAST(? AS numeric(19,3))",
            "pimpuesto_bebida => CAST(? AS numeric(5,2))", "pcodigocp_otros => CAST(? AS varchar)",
            "pimporte_otros => CAST(? AS numeric(19,3))",
            "pimpuesto_otros => CAST(? AS numeric(5,2))" })
        args << QString::fromLatin1(p);
    return QStringLiteral("SELECT dbo.sp_folio_cargo(") + args.join(QStringLiteral(", ")) + u')';
}

std::vector<LlamadaHotel> LlamadasHotel(Db &db, bool soloCargos)
{
    std::vector<LlamadaHotel> out;
    auto filas = db.query(QStringLiteral("SELECT funcion, CAST(args AS text) FROM dbo.llamadas "
                                         "ORDER BY id"));
    // A failed query gives an empty list, which looks the same as no calls.
    if (!filas.ok())
        return out;
    for (const auto &f : *filas) {
        const QString funcion = f.value(0).toString();
        // Charge functions are recognised by the prefix "sp_", as in sp_folio_cargo; other logged
        // calls are skipped when `soloCargos` is set.
        if (soloCargos && !funcion.startsWith(u"sp_"))
            continue;
        // Arguments that are not a JSON object give an empty one, so the call is still listed
        // under its name.
        out.push_back(
            { funcion, QJsonDocument::fromJson(f.value(1).toString().toUtf8()).object() });
    }
    return out;
}

} // namespace kuz::test
