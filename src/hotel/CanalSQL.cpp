/*
 * Posts charges and tips to a hotel whose front office is reached through PostgreSQL functions on
 * the given connection. ApuntaFrontSQL takes a live request: it evens out the shares, reads the
 * settings, asks the hotel for its date and folios, and only then calls the posting function, once
 * for the charge and once for the tips, with a record row after each. ApuntaPendienteSQL sends a
 * pending charge through the same helpers and hands folio and item back to its caller. In both, a
 * LimiteHotel caps the time of the posting calls and has to live as long as they do.
 */
#include "hotel/CanalSQL.h"

#include "data/lookups/ConceptosHotel.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Lectura.h"
#include "data/lookups/Personal.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "terminal/ConfigFile.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDateTime>
#include <QSqlRecord>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace kuz::hotel {

using platform::Db;
using platform::Engine;
using platform::Savepoint;

namespace {

// The procedure's inputs in their order.
constexpr std::array<ParametroHotel, 44> kParametros { {
    { "pid_folio", "integer" },
    { "pcodigohot", "varchar" },
    { "pcodigocp", "varchar" },
    { "ptextofra", "varchar" },
    { "pregimen", "varchar" },
    { "pcantidad", "integer" },
    { "pimporte", "numeric(19,3)" },
    { "pfijodescuento", "numeric(19,3)" },
    { "pporctax", "numeric(5,2)" },
    { "pporcdesc", "numeric(5,2)" },
    { "pvaloroferta", "numeric(19,3)" },
    { "pporcoferta", "numeric(5,2)" },
    { "pimpincluido", "boolean" },
    { "pmoneda", "varchar" },
    { "ppax", "integer" },
    { "pfecha_visual", "date" },
    { "pfecha_cargoaut", "date" },
    { "pfecha_hotel_cargo", "date" },
    { "ptabla", "integer" },
    { "porigen", "varchar" },
    { "pid_departamento", "integer" },
    { "pcodusuario", "varchar" },
    { "pid_usuario", "integer" },
    { "pnumticket", "integer" },
    { "pmanual", "boolean" },
    { "pcp_venta", "boolean" },
    { "pcp_produccion", "boolean" },
    { "ptipo_item", "char(1)" },
    { "pvisible", "boolean" },
    { "pvisible_fra", "boolean" },
    { "pid_folio_agrup", "integer" },
    { "pid_folio_depende", "integer" },
    { "pid_folio_elimina", "integer" },
    { "pid_dreserva_detalle", "integer" },
    { "pid_drservicio_detalle", "integer" },
    { "pcodigocp_comida", "varchar" },
    { "pimporte_comida", "numeric(19,3)" },
    { "pimpuesto_comida", "numeric(5,2)" },
    { "pcodigocp_bebida", "varchar" },
    { "pimporte_bebida", "numeric(19,3)" },
    { "pimpuesto_bebida", "numeric(5,2)" },
    { "pcodigocp_otros", "varchar" },
    { "pimporte_otros", "numeric(19,3)" },
    { "pimpuesto_otros", "numeric(5,2)" },
} };

// Both texts are built on first use and kept. They differ only in the function called, so the
// values of Llamada fit either.
const QString &sqlCargo(bool externo)
{
    static const QString local = SentenciaHotel("sp_folio_cargo", kParametros);
    static const QString fuera = SentenciaHotel("sp_folio_cargo_externo", kParametros);
    return externo ? fuera : local;
}

// What one procedure call sends; the values in the order of kParametros.
struct Llamada
{
    int folio = 0;
    QString hotel;
    QString concepto;
    // A main posting carries its sign here: a reversal of 8.00 goes as -1 with an importe of 8.00.
    int cantidad = 1;
    Importe importe;
    double porcTax = 0;
    bool ivaIncluido = false;
    QString moneda;
    int pax = 0;
    QDate fecha;
    int dpto = 0;
    QString usuario;
    int idUsuario = 0;
    int ticket = 0;
    // Food, drink and others, in that order; partes follows it too.
    std::array<QString, 3> conceptos;
    std::array<Importe, 3> partes;
    double iva = 0;

    // What the main and the tips posting of `p` send alike.
    static Llamada de(const PeticionFront &p, int folio, const QString &hotel,
        const QString &concepto, const QDate &fecha, double iva)
    {
        // Quantity, amount, currency, user and shares keep their defaults for the caller to fill.
        // So does porcTax, which the main posting sets and the tips leave at 0.
        Llamada l;
        l.folio = folio;
        l.hotel = hotel;
        l.concepto = concepto;
        l.ivaIncluido = p.ivaIncluido;
        l.pax = p.pax;
        l.fecha = fecha;
        l.dpto = p.dpto;
        l.ticket = p.ticket;
        l.iva = iva;
        return l;
    }

    // The 44 values stand in the order of kParametros, so a parameter added there needs its value
    // at the same place here. Booleans go as 0 or 1 because SentenciaHotel compares them with 0,
    // and amounts as text so that the cast to numeric reads exact decimals, not a double. The one
    // date fills the three date parameters, and the one rate serves each share.
    QVariantList valores() const
    {
        const QString cero = Importe().toSqlText();
        return { folio, hotel, concepto, QString(), QString(), cantidad, importe.toSqlText(), cero,
            porcTax, 0, cero, 0, ivaIncluido ? 1 : 0, moneda, pax, fecha, fecha, fecha, 0,
            QStringLiteral("KUZ"), dpto, usuario, idUsuario, ticket, 0, 1, 1, QStringLiteral("C"),
            1, 1, 0, 0, 0, 0, 0, conceptos[0], partes[0].toSqlText(), iva, conceptos[1],
            partes[1].toSqlText(), iva, conceptos[2], partes[2].toSqlText(), iva };
    }
};

// The driver's text as a person reads it: its first line, without the severity.
QString causaLimpia(const QString &texto)
{
    // An error text of several lines, such as "ERROR:  room closed" with a context line below, is
    // left as "room closed".
    QString t = texto.trimmed().section(u'\n', 0, 0).trimmed();
    for (const QString &prefijo : { QStringLiteral("ERROR:"), QStringLiteral("FATAL:") })
        if (t.startsWith(prefijo))
            t = t.mid(prefijo.size()).trimmed();
    return t;
}

ResultadoApunte rehusa(const QString &aviso, const QString &motivo = {})
{
    return RehusaApunteSQL(aviso, motivo);
}

ResultadoApunte fallaHotel(const QString &causa)
{
    return FallaHotelSQL(causa);
}

// For a failed read of the settings: told without the link notice that fallaHotel adds for the
// hotel's own errors. Any result type with error() will do.
template <typename R> ResultadoApunte fallaLectura(const R &r)
{
    return ResultadoApunte::fallido(r.error());
}

// The hotel's time-out over the procedure calls of one posting: set before the first call and
// put back when the posting ends. Inside a transaction the setting is the transaction's, so
// after a failed call its roll-back puts it back.
class LimiteHotel
{
public:
    // `hastaElFin`: the transaction ends with the posting, which puts the setting back.
    explicit LimiteHotel(Db &db, bool hastaElFin = false)
        : m_db(db)
        , m_enTransaccion(db.inTransaction())
        , m_hastaElFin(hastaElFin && m_enTransaccion)
    { }
    // Puts the old limit back only where that is needed and can work. Outside a transaction the
    // setting belongs to the session and would outlast the posting, so it goes back even after a
    // failure. Inside one, PostgreSQL refuses further statements after an error, and the roll-back
    // restores the setting anyway.
    ~LimiteHotel()
    {
        if (m_puesto && !m_hastaElFin && (!m_fallo || !m_enTransaccion))
            (void)m_db.scalar(QStringLiteral("SELECT set_config('statement_timeout', ?, (? <> 0))"),
                { m_antes, m_enTransaccion ? 1 : 0 });
    }
    LimiteHotel(const LimiteHotel &) = delete;
    LimiteHotel &operator=(const LimiteHotel &) = delete;

    // Sets the limit once and does nothing on later calls. Setting it twice would store our own
    // limit as the old value, and the destructor would then leave it in place.
    platform::Status pon()
    {
        if (m_puesto)
            return {};
        m_segundos = TiempoMaximoHotel();
        // One statement reads the old value and sets the new one, in milliseconds: 10 s go as
        // 10000. The last argument makes the setting last for the transaction when there is one,
        // and for the session otherwise.
        auto previo = m_db.first(QStringLiteral("SELECT current_setting('statement_timeout'), "
                                                "set_config('statement_timeout', ?, (? <> 0))"),
            { QString::number(m_segundos * 1000), m_enTransaccion ? 1 : 0 });
        if (!previo.ok())
            return platform::Status::failureOf(previo);
        // Without a row the old value is taken as 0, which PostgreSQL reads as no limit.
        m_antes = previo->has_value() ? (*previo)->value(0).toString() : QStringLiteral("0");
        m_puesto = true;
        return {};
    }
    int segundos() const { return m_segundos; }
    void falla() { m_fallo = true; }

private:
    Db &m_db;
    // Fixed at construction, so the object must not outlive the transaction it was made in.
    const bool m_enTransaccion;
    const bool m_hastaElFin;
    bool m_puesto = false;
    // Set after a failed call; in a transaction it keeps the destructor from sending a statement
    // that would be refused.
    bool m_fallo = false;
    int m_segundos = 10;
    QString m_antes;
};

// Runs one call under the hotel's time-out; its answer, or the failure as a person reads it.
platform::Result<QVariant> llama(
    Db &db, LimiteHotel &limite, const QString &sentencia, const QVariantList &valores)
{
    using R = platform::Result<QVariant>;
    // The limit is set at the first posting call, so a request refused earlier costs no extra
    // statement.
    if (const platform::Status st = limite.pon(); !st.ok())
        return R::failureOf(st);
    auto respuesta = db.scalar(sentencia, valores);
    if (!respuesta.ok()) {
        limite.falla();
        // The error is read before anything else runs on the connection, while it still belongs to
        // this call.
        const platform::DbError error = db.lastError();
        qWarning("Procedimiento del hotel fallido (%s): %s", qPrintable(error.code),
            qPrintable(error.text));
        // 57014 is PostgreSQL's code for a cancelled statement, which is how the time-out ends a
        // call. It is told as a hotel that did not answer, with the seconds waited.
        const QString causa = error.code == u"57014"
            ? QStringLiteral("el hotel no ha contestado en %1 s").arg(limite.segundos())
            : causaLimpia(error.text.isEmpty() ? respuesta.error() : error.text);
        return R::failure(causa, error.code);
    }
    return *respuesta;
}

// Runs the posting procedure; the item it created, or the failure.
platform::Result<int> llamaProcedimiento(
    Db &db, LimiteHotel &limite, bool externo, const Llamada &llamada)
{
    auto item = llama(db, limite, sqlCargo(externo), llamada.valores());
    if (!item.ok())
        return platform::Result<int>::failureOf(item);
    // A null, or an answer that is no number, gives item 0. For a charge, both posting functions
    // refuse that as nothing created.
    bool ok = false;
    const int n = item->toInt(&ok);
    return ok ? n : 0;
}

// What a posting asks the hotel: its business date (when `fecha`), the folio of the room for
// the concept and for the tips concept (when given). Inside a transaction under one savepoint
// (unless `conResguardo` is false): a failing function (a missing one) leaves its answer and
// those after it as none, and the owner's transaction goes on.
struct RespuestasHotel
{
    QDate fecha;
    // 0 means no folio, here and in folioTips.
    int folio = 0;
    int folioTips = 0;
};

// Puts up to three questions to the hotel and reports no failure of its own: a missing answer is
// an invalid date or a folio of 0, and the caller decides what that means. A concept passed as a
// null pointer is not asked. On another engine nothing is asked at all.
RespuestasHotel preguntaHotel(Db &db, const Desvio &desvio, const QString &codigoHotel,
    const QString &habitacion, const QString *concepto, const QString *conceptoTips,
    bool fecha = true, bool conResguardo = true)
{
    RespuestasHotel out;
    if (db.engine() != Engine::PostgreSQL)
        return out;
    const bool externo = desvio.externo();
    // Inside a transaction PostgreSQL refuses each statement after an error until a roll-back, so
    // without the savepoint one missing function would spoil the owner's work. As the questions
    // share it, a failed date also leaves both folios at 0.
    std::optional<Savepoint> resguardo;
    if (db.inTransaction() && conResguardo)
        resguardo.emplace(db, QStringLiteral("hotel"));
    if (fecha) {
        auto r = db.scalar(externo ? QStringLiteral("SELECT dbo.fn_get_fecha_hotel_externo(?)")
                                   : QStringLiteral("SELECT dbo.fn_get_fecha_hotel(?)"),
            { externo ? desvio.codigoHotel : codigoHotel });
        if (r.ok() && r->isValid() && !r->isNull()) {
            const QDate d = Db::toDate(*r);
            // 30 December 1899, the zero day of OLE dates, counts as no date.
            out.fecha = d == QDate(1899, 12, 30) ? QDate() : d;
        }
    }
    // A failed query, a null and a text that is no number give 0 alike.
    const auto folio = [&](const QString &c) {
        auto r = db.scalar(externo
                ? QStringLiteral("SELECT dbo.fn_get_folio_concepto_externo(?, '0', ?, ?)")
                : QStringLiteral("SELECT dbo.fn_get_folio_concepto(?, '0', ?, ?)"),
            { desvio.hotel(), habitacion, c });
        bool ok = false;
        const int n = r.ok() && r->isValid() && !r->isNull() ? r->toInt(&ok) : 0;
        return ok ? n : 0;
    };
    if (concepto)
        out.folio = folio(*concepto);
    if (conceptoTips)
        out.folioTips = folio(*conceptoTips);
    if (resguardo)
        (void)resguardo->release(); // rolls back to the savepoint after a failure
    return out;
}

// Records one posting call. The amounts and tips are those of the whole request, so a ticket with
// both leaves two rows with the same amounts; concept, quantity, folio and item tell them apart.
// If production moved the charge, p.dpto is already the department it went to.
platform::Status registraApunte(
    Db &db, const PeticionFront &p, const QString &concepto, int cantidad, int folio, int item)
{
    const QDateTime ahora = platform::Clock::now();
    auto r = db.exec(
        QStringLiteral("INSERT INTO OperacionesCargosFront (Dpto, Turno, Ticket, Hab, Pax, Fecha, "
                       "Hora, Precio, Comida, Bebida, Otros, FechaCargo, MotivoAnula, Moneda, "
                       "Tips, Codigohot, CodFolio, Id_Folio_Item, Concepto, Cantidad) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { p.dpto, p.turno, p.ticket, p.habitacion, p.pax, ahora.date(), ahora.time(),
            p.importe.toVariant(), p.comida.toVariant(), p.bebida.toVariant(), p.otros.toVariant(),
            ahora.date(), QString(), terminal::cMonedaDpto, p.tips.toVariant(),
            terminal::lCodigoHotel, folio, item, concepto, cantidad });
    return r.ok() ? platform::Status() : platform::Status::failureOf(r);
}

// The notice of a posting without concept, folio or room.
QString avisoSinFolio(const QString &concepto, int folio)
{
    // The concept is judged first, because without one no folio can be found. A good folio with an
    // empty room gets the second notice.
    if (concepto.isEmpty() || concepto == u"0")
        return QStringLiteral("Concepto Produccion no configurado");
    return QStringLiteral("No se ha realizado el Cargo a Front al Folio ") + QString::number(folio);
}

platform::Result<QString> nombreUsuario(int camarero)
{
    auto n = data::NombreCamarero(camarero, 0);
    if (!n.ok())
        return n;
    // The name goes to the hotel with ten characters at most.
    return n->left(10);
}

} // namespace

// Asks for the date alone. The answer is invalid on another engine, after a failed call and for a
// null, so check it before use.
QDate LeeFechaHotelSQL(Db &db, const QString &codigoHotel, const Desvio &desvio)
{
    return preguntaHotel(db, desvio, codigoHotel, {}, nullptr, nullptr).fecha;
}

// Gives 0 when there is no folio or the call fails. The hotel code can stay empty because only the
// date question uses it.
int IdFolioConcepto(
    Db &db, const QString &habitacion, const QString &concepto, const Desvio &desvio)
{
    return preguntaHotel(db, desvio, {}, habitacion, &concepto, nullptr, false).folio;
}

// An unknown department gives 0 and no error. ApuntaFrontSQL refuses a rate of 0, so a posting for
// such a department stops there.
Result<double> IvaDptoFechaHotel(int idDepartamento, const QDate &fecha)
{
    auto hay = data::lectura::existe(
        QStringLiteral("SELECT IdDepartamento FROM Departamentos WHERE IdDepartamento = ? LIMIT 1"),
        { idDepartamento });
    if (!hay.ok())
        return Result<double>::failureOf(hay);
    if (!*hay)
        return 0.0;
    return data::IvaDptoFecha(terminal::lCodigoHotel, idDepartamento, fecha);
}

// Takes the rate on the hotel's own business date, which costs a question to the hotel on each
// call.
Result<double> IvaDptoFechaHotel(int idDepartamento)
{
    return IvaDptoFechaHotel(idDepartamento,
        LeeFechaHotelSQL(terminal::ConexionBD(), terminal::lCodigoHotel, Desvio::actual()));
}

// Builds a call with named arguments, whose bound values must come in the order of parametros. An
// integer ppax becomes ppax => CAST(? AS integer), and a boolean pvisible becomes pvisible => (?
// <> 0). Names and types are joined in as they stand and only values are bound, so these must be
// constants of the program.
QString SentenciaHotel(const char *funcion, std::span<const ParametroHotel> parametros)
{
    QStringList args;
    for (const ParametroHotel &p : parametros) {
        const QString nombre = QString::fromLatin1(p.nombre);
        const QString tipo = QString::fromLatin1(p.tipo);
        args << (tipo == u"boolean" ? nombre + QStringLiteral(" => (? <> 0)")
                                    : nombre + QStringLiteral(" => CAST(? AS ") + tipo + u')');
    }
    return QStringLiteral("SELECT dbo.") + QString::fromLatin1(funcion) + u'('
        + args.join(QStringLiteral(", ")) + u')';
}

// For a single call under a limit of its own, which ends when limite is destroyed on return.
Result<QVariant> LlamaHotelSQL(Db &db, const QString &sentencia, const QVariantList &valores)
{
    LimiteHotel limite(db);
    return llama(db, limite, sentencia, valores);
}

// Without motivo, the notice is the reason too. Without aviso, the link notice and its title stay
// empty and motivo alone says why, as when a call created no item.
ResultadoApunte RehusaApunteSQL(const QString &aviso, const QString &motivo, const QString &titulo)
{
    ResultadoApunte r;
    r.estado = EstadoApunte::Rechazado;
    r.titulo = titulo;
    r.aviso = kAvisoApunteFront;
    r.avisoEnlace = aviso;
    r.tituloEnlace = aviso.isEmpty() ? QString() : kTituloErrorCargando;
    r.motivo = motivo.isEmpty() ? aviso : motivo;
    return r;
}

// The cause is used twice: bare for the failure itself and after kNoCargadoFront for the link
// notice.
ResultadoApunte FallaHotelSQL(const QString &causa, const QString &titulo)
{
    ResultadoApunte r = ResultadoApunte::fallido(causa, titulo);
    r.avisoEnlace = kNoCargadoFront + causa;
    r.tituloEnlace = kTituloErrorCargando;
    return r;
}

// A missing, unreadable, zero or negative setting gives 10 seconds. Zero must not pass: as a
// statement_timeout it would switch the limit off, and a silent hotel would hold the terminal.
int TiempoMaximoHotel()
{
    bool ok = false;
    const int s = terminal::leeIniSeccion(
        QStringLiteral("Hotel"), QStringLiteral("TiempoMaximo"), QStringLiteral("10"))
                      .trimmed()
                      .toInt(&ok);
    return ok && s > 0 ? s : 10;
}

namespace {

// What a ticket's payment and a line posted on its own share by name.
template <typename C> PeticionFront comunes(int dpto, const C &c)
{
    // The department comes apart because a ticket is charged under dpto and a line under
    // dptoCargo. The amounts are left to deCargo and deLinea, which work them out differently.
    PeticionFront p;
    p.dpto = dpto;
    p.turno = c.turno;
    p.ticket = c.documento;
    p.habitacion = c.habitacion;
    p.pax = c.comensales;
    p.tips = c.tips;
    p.ivaIncluido = c.ivaIncluido;
    p.camarero = c.camarero;
    p.dptoVista = c.dptoVista;
    p.camareroVista = c.camareroVista;
    p.produccion = c.produccion;
    return p;
}

// The concept of the department's shift and the concepts of its shares.
struct Conceptos
{
    QString concepto;
    std::array<QString, 3> partes;
};

// The main concept is the shift's; the three share concepts are the shift's or the department's,
// as its setting says. An empty main concept is no error here: the posting functions refuse it
// later with their own notice.
Result<Conceptos> conceptosDe(int dpto, const QString &turno)
{
    Conceptos out;
    auto codigo = data::CodigoFrontTurno(dpto, turno);
    if (!codigo.ok())
        return Result<Conceptos>::failureOf(codigo);
    out.concepto = *codigo;
    auto porTurno = data::CogeConceptoHotelTurnoDpto(dpto);
    if (!porTurno.ok())
        return Result<Conceptos>::failureOf(porTurno);
    auto partes = *porTurno ? data::ConceptosHotelTurnoHotel(terminal::lCodigoHotel, turno, dpto)
                            : data::ConceptosHotelDpto(dpto);
    if (!partes.ok())
        return Result<Conceptos>::failureOf(partes);
    out.partes = *partes;
    return out;
}

// A cent or two short between food and drink goes to the drink share.
void centimoABebida(const Importe &importe, const Importe &comida, Importe &bebida)
{
    const Importe comidaBebida = comida + bebida;
    // Food 6.00 and drink 3.99 against 10.00 give -0.01, and taking that off makes the drink 4.00.
    // An excess, or a gap of more than two cents, is left alone.
    const Importe falta = (comidaBebida - importe).redondea(2);
    if (comidaBebida < importe
        && (falta == Importe::fromUnits(-100) || falta == Importe::fromUnits(-200)))
        bebida -= falta;
}

// The share concepts and amounts of a main posting (none for a department that does not
// split), signed as the amount; the currency of its VAT-included posting.
platform::Status ponPartes(Llamada &l, int dpto, bool ivaIncluido, const Conceptos &conceptos,
    const std::array<const Importe *, 3> &partes, int signo)
{
    auto noDesglosa = data::NoDesglosaCBODpto(dpto);
    if (!noDesglosa.ok())
        return platform::Status::failureOf(noDesglosa);
    auto moneda
        = ivaIncluido ? data::MonedaDestinoDpto(dpto) : Result<QString>(terminal::cMonedaDpto);
    if (!moneda.ok())
        return platform::Status::failureOf(moneda);
    // A VAT-included posting goes in the department's destination currency, or in EUR when none is
    // set; the others go in cMonedaDpto.
    l.moneda = ivaIncluido && moneda->isEmpty() ? QStringLiteral("EUR") : *moneda;
    // Without a split, the share concepts stay empty and their amounts 0.
    if (!*noDesglosa) {
        for (size_t i = 0; i < 3; ++i) {
            l.conceptos[i] = partes[i]->isZero() ? QString() : conceptos.partes[i];
            // The shares lose their sign together with the amount: in a reversal with food -8.00,
            // signo -1 gives 8.00, and the negative quantity does the reversing.
            l.partes[i] = *partes[i] * signo;
        }
    }
    return {};
}

} // namespace

// The amounts are those of the whole ticket, so the quantity keeps its default.
PeticionFront PeticionFront::deCargo(const CargoFront &c)
{
    PeticionFront p = comunes(c.dpto, c);
    p.importe = c.importe;
    p.comida = c.comida;
    p.bebida = c.bebida;
    p.otros = c.otros;
    return p;
}

PeticionFront PeticionFront::deLinea(const CargoLineaFront &l)
{
    PeticionFront p = comunes(l.dptoCargo, l);
    // -2 units at 3.50 are whole: cantidad is 2 and importe -3.50, which ApuntaFrontSQL sends as
    // quantity -2 at 3.50. 0.5 units at 7.00 are not, and go as one unit of 3.50. Zero units take
    // the second way too and give amounts of 0.
    const double unidades = std::abs(l.unidades);
    const bool entera = unidades >= 1 && unidades == std::floor(unidades);
    if (entera) {
        // The hotel multiplies: the amounts go per unit, signed as the line's amount.
        const int signo = l.unidades < 0 ? -1 : 1;
        p.cantidad = unidades;
        p.importe = l.precio * signo;
        p.comida = l.comida * signo;
        p.bebida = l.bebida * signo;
        p.otros = l.otros * signo;
    } else {
        // A fraction of a unit would reach the hotel as a whole one: post the line once.
        p.cantidad = 1;
        // Amount and shares are each rounded to cents on their own, so the shares can miss the
        // amount slightly; ApuntaFrontSQL evens that out.
        p.importe = l.precio.multiplica(l.unidades, 2);
        p.comida = l.comida.multiplica(l.unidades, 2);
        p.bebida = l.bebida.multiplica(l.unidades, 2);
        p.otros = l.otros.multiplica(l.unidades, 2);
    }
    return p;
}

// also CargoFolioSQL
ResultadoApunte ApuntaFrontSQL(Db &db, PeticionFront &p)
{
    // The request is changed on the way: the amount is rounded, the drink share evened out and
    // dpto moved for production, so the caller must not expect its own values back.
    if (db.engine() != Engine::PostgreSQL)
        return rehusa(kSQLNecesitaPostgreSQL);
    const Desvio desvio = Desvio::actual();
    // The department's settings and the staff do not change under a posting: each is read once.
    data::lectura::LecturasRepetidas lecturas(data::lectura::kTablasAjustes);
    // A posting reads none of the department's payment methods.
    lecturas.precargaDepartamento(p.dpto, false);
    // Made at this level so that the charge and the tips share one limit, put back once at the
    // end.
    LimiteHotel limite(db);

    // The shares add up to the amount: a difference under one unit goes to the drink share.
    p.importe = p.importe.redondea(2);
    // For 10.00 with food 6.00 and drink 3.50, the missing 0.50 makes the drink 4.00. A gap of
    // 1.00 or more leaves the shares unchanged.
    const Importe suma = (p.comida + p.bebida + p.otros).redondea(2);
    const Importe diferencia = p.importe - suma;
    if (diferencia.abs() < Importe::fromUnits(Importe::kEscala))
        p.bebida += diferencia;
    else
        qWarning("Apunte al Front: las partes (%s) no suman el importe (%s); se envían tal cual",
            qPrintable(suma.toString()), qPrintable(p.importe.toString()));

    // What the department says, then what the hotel says, before anything is decided.
    const int dptoPasado = p.dpto;
    Conceptos conceptos;
    const QString &concepto = conceptos.concepto;
    if (!p.importe.isZero()) {
        // Production can be charged to another department. From here on p.dpto is that one, for
        // the concepts, the shares and the record row.
        if (p.produccion && terminal::Param.lBotonTraspProduccion != 0) {
            auto destino = data::ConceptoHotelDesvioDpto(p.dpto);
            if (!destino.ok())
                return fallaLectura(destino);
            p.dpto = *destino;
        }
        auto leidos = conceptosDe(p.dpto, p.turno);
        if (!leidos.ok())
            return fallaLectura(leidos);
        conceptos = *leidos;
    }
    QString conceptoTips;
    if (!p.tips.isZero()) {
        // Without dptoVista the tips use p.dpto, which production may just have changed.
        auto codigo = data::CodigoFrontTipsDpto(p.dptoVista != 0 ? p.dptoVista : p.dpto);
        if (!codigo.ok())
            return fallaLectura(codigo);
        conceptoTips = *codigo;
    }
    // The questions go together, before the first posting, so one savepoint is enough. A null
    // pointer leaves out a folio that is not needed or has no concept to ask with.
    const RespuestasHotel hotel = preguntaHotel(db, desvio, terminal::lCodigoHotel, p.habitacion,
        !p.importe.isZero() && !concepto.isEmpty() ? &concepto : nullptr,
        !p.tips.isZero() && !conceptoTips.isEmpty() ? &conceptoTips : nullptr);
    const QDate fecha = hotel.fecha;

    // The posting carries the hotel's business date, which need not be the calendar's, so without
    // one nothing is sent.
    if (!fecha.isValid())
        return rehusa(kSinFechaHotelSQL);
    // The rate is that of the department the caller gave, not of the one production moved the
    // charge to.
    auto iva = IvaDptoFechaHotel(dptoPasado, fecha);
    if (!iva.ok())
        return fallaLectura(iva);
    if (*iva == 0)
        return rehusa(QStringLiteral("El tipo de Iva : ") + QString::number(*iva)
            + QStringLiteral("%") + QStringLiteral(" no es correcto. Revise la configuración"));

    const bool positivo = p.importe > Importe();
    const int signo = positivo ? 1 : -1;
    const int unidades = int(std::lround(p.cantidad));
    ResultadoApunte out;
    bool apuntado = false;

    if (!p.importe.isZero()) {
        centimoABebida(p.importe, p.comida, p.bebida);

        const int folio = hotel.folio;
        if (concepto.isEmpty() || folio == 0 || p.habitacion.trimmed().isEmpty())
            return rehusa(avisoSinFolio(concepto, folio));

        // A camarero of 0 counts as none, and camareroVista stands in.
        const int camarero = p.camarero != 0 ? p.camarero : p.camareroVista;
        auto usuario = nombreUsuario(camarero);
        if (!usuario.ok())
            return fallaLectura(usuario);

        Llamada l = Llamada::de(p, folio, desvio.hotel(), concepto, fecha, *iva);
        // The sign goes in the quantity and the amount goes without it: -3.50 with cantidad 2 is
        // sent as -2 at 3.50.
        l.cantidad = unidades * signo;
        l.importe = p.importe.abs();
        l.porcTax = *iva;
        l.usuario = *usuario;
        l.idUsuario = camarero;
        if (const platform::Status st = ponPartes(
                l, p.dpto, p.ivaIncluido, conceptos, { &p.comida, &p.bebida, &p.otros }, signo);
            !st.ok())
            return ResultadoApunte::fallido(st.error());
        auto item = llamaProcedimiento(db, limite, desvio.externo(), l);
        if (!item.ok())
            return fallaHotel(item.error());
        // The function answered but created nothing, so this is a refusal and not a failure, and
        // no record row is written.
        if (*item <= 0)
            return rehusa({},
                QStringLiteral("El Front Office no ha creado el apunte del folio %1").arg(folio));
        // The row is written on the connection of the call, so a caller's transaction covers both.
        if (const platform::Status st = registraApunte(db, p, concepto, l.cantidad, folio, *item);
            !st.ok())
            return ResultadoApunte::fallido(st.error());
        apuntado = true;
    }

    if (!p.tips.isZero()) {
        const QString &concepto = conceptoTips;
        const int folio = hotel.folioTips;
        // A return from here on can come after the charge was posted; taking that back is up to
        // the caller's transaction.
        if (concepto.isEmpty() || folio == 0 || p.habitacion.trimmed().isEmpty())
            return rehusa(avisoSinFolio(concepto, folio));
        // The user of the tips is camareroVista, with no other to stand in.
        auto usuario = nombreUsuario(p.camareroVista);
        if (!usuario.ok())
            return fallaLectura(usuario);
        Llamada l = Llamada::de(p, folio, desvio.hotel(), concepto, fecha, *iva);
        // The tips go out with the ticket's sign; a ticket of 0 posts them as they are.
        const bool negativo = p.importe < Importe();
        // Tips of -2.00 on a ticket of -20.00 go as quantity -1 with 2.00. On a ticket of 0, tips
        // of -2.00 go as quantity 1 with -2.00.
        l.cantidad = negativo ? -1 : 1;
        l.importe = negativo ? -p.tips : p.tips;
        l.moneda = terminal::cMonedaDpto;
        l.usuario = *usuario;
        l.idUsuario = p.camareroVista;
        auto item = llamaProcedimiento(db, limite, desvio.externo(), l);
        if (!item.ok())
            return fallaHotel(item.error());
        if (const platform::Status st = registraApunte(db, p, concepto, l.cantidad, folio, *item);
            !st.ok())
            return ResultadoApunte::fallido(st.error());
        apuntado = true;
    }

    // Reached with both amounts at 0, and only once the hotel's date and the rate have passed
    // their checks.
    if (!apuntado)
        out.estado = EstadoApunte::NadaQueApuntar;
    return out;
}

// Posts one pending charge. Unlike ApuntaFrontSQL it takes today's date, a fixed user and the
// department's own rate, sends no tips and writes no record row. It is meant to run in a
// transaction that ends with it, because neither its folio question nor its time limit is undone
// here.
ApunteReplay ApuntaPendienteSQL(Db &db, PendienteFront &p)
{
    ApunteReplay out;
    if (db.engine() != Engine::PostgreSQL) {
        out.resultado = rehusa(kSQLNecesitaPostgreSQL);
        return out;
    }
    p.importe = p.importe.redondea(2);

    // The department's own rate in percent, whether its prices include VAT or not.
    auto tasa = data::lectura::fila(
        QStringLiteral("SELECT IVA FROM Departamentos WHERE IdDepartamento = ? LIMIT 1"),
        { p.dpto });
    if (!tasa.ok()) {
        out.resultado = fallaLectura(tasa);
        return out;
    }
    // A missing department and a null rate both read as 0, which is refused next.
    const double iva = tasa->has_value() && !(*tasa)->isNull(0) ? (*tasa)->value(0).toDouble() : 0;
    if (iva == 0) {
        out.resultado = rehusa(QStringLiteral("El tipo de Iva : ") + QString::number(iva)
            + QStringLiteral("%") + QStringLiteral(" no es correcto. Revise la configuración"));
        return out;
    }
    // Tested after the rounding, so an amount of 0.004 counts as nothing to post.
    if (p.importe.isZero()) {
        out.resultado.estado = EstadoApunte::NadaQueApuntar;
        return out;
    }

    auto conceptos = conceptosDe(p.dpto, p.turno);
    if (!conceptos.ok()) {
        out.resultado = fallaLectura(conceptos);
        return out;
    }
    auto ivaIncluido = data::EnviaFrontIvaIncDpto(p.dpto);
    if (!ivaIncluido.ok()) {
        out.resultado = fallaLectura(ivaIncluido);
        return out;
    }
    centimoABebida(p.importe, p.comida, p.bebida);

    const QString &concepto = conceptos->concepto;
    // Without a concept there is nothing to ask, and the 0 leads to the refusal below.
    const int folio = concepto.isEmpty()
        ? 0
        // A failing lookup fails the row's own transaction, which only rolls the row back.
        : preguntaHotel(
            db, p.desvio, terminal::lCodigoHotel, p.habitacion, &concepto, nullptr, false, false)
              .folio;
    if (concepto.isEmpty() || folio == 0 || p.habitacion.trimmed().isEmpty()) {
        out.resultado = rehusa(avisoSinFolio(concepto, folio));
        return out;
    }

    const bool positivo = p.importe > Importe();
    // The size of the quantity is at least one unit: 0 gives 1 and -3 gives 3.
    const int unidades = std::max(1, std::abs(p.cantidad));
    Llamada l;
    l.folio = folio;
    l.hotel = p.desvio.hotel();
    l.concepto = concepto;
    // 5.00 with quantity 2 goes as 2 at 5.00, and -5.00 with quantity 2 as -2 at 5.00.
    l.cantidad = positivo && p.cantidad > 0 ? unidades : -unidades;
    l.importe = p.importe.abs();
    l.porcTax = iva;
    l.iva = iva;
    l.ivaIncluido = *ivaIncluido;
    l.pax = p.pax;
    // The charge is dated on the day it goes out, by this program's clock and not by the hotel's
    // date.
    l.fecha = platform::Clock::today();
    l.dpto = p.dpto;
    l.ticket = p.ticket;
    l.usuario = QStringLiteral("99");
    l.idUsuario = 99;
    if (const platform::Status st = ponPartes(l, p.dpto, *ivaIncluido, *conceptos,
            { &p.comida, &p.bebida, &p.otros }, positivo ? 1 : -1);
        !st.ok()) {
        out.resultado = ResultadoApunte::fallido(st.error());
        return out;
    }
    // The caller's transaction ends with this posting, and the time-out with it.
    LimiteHotel limite(db, true);
    auto item = llamaProcedimiento(db, limite, p.desvio.externo(), l);
    if (!item.ok()) {
        out.resultado = fallaHotel(item.error());
        return out;
    }
    if (*item <= 0) {
        out.resultado = rehusa(
            {}, QStringLiteral("El Front Office no ha creado el apunte del folio %1").arg(folio));
        return out;
    }
    // Set on success alone; after an earlier return both keep their defaults and resultado says
    // why.
    out.folio = folio;
    out.item = *item;
    return out;
}

} // namespace kuz::hotel
