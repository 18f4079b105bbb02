/*
 * Asks the hotel's cloud service for the folios of a typed room or folio code, keeps them in
 * PMS_LOBHABIT and answers with a text read back from that table. The two public lookups at the
 * end share one path: build the address, send it, ask again by folio code if nothing came, write
 * the folios, read the cache. Failures are logged and turned into kHabitacionInexistente, so the
 * caller gets a text rather than an error. The functions in `detalle` build and send the requests
 * and turn JSON values into dates, amounts and texts. Test mode shows extra notices along the way
 * and does not change the result.
 */
#include "hotel/NubePMS.h"

#include "common/Avisos.h"
#include "hotel/CacheHabitaciones.h"
#include "hotel/EnlaceHotel.h"
#include "hotel/NubePMS_Comun.h"
#include "terminal/AvisoPrueba.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>
#include <QSet>
#include <QSqlRecord>
#include <QStringEncoder>
#include <QThread>
#include <QUrl>

namespace kuz::hotel::nube {

using platform::HttpRequest;
using platform::HttpResponse;
using platform::Importe;
using platform::LeeJSON;
using platform::Result;
using platform::ValorJSON;

namespace detalle {

QString direccionPMS(const QString &base, const QString &hotel, const QString &endpoint)
{
    // Gives base/chain/property/hotel followed by `endpoint`, which must bring its own leading
    // slash and may carry the query.
    return base + u'/' + terminal::lCodigoCadena + QStringLiteral("/property/") + hotel + endpoint;
}

QString hotelDelCobro()
{
    // While a diversion is under way its hotel is the one asked; otherwise the terminal's own.
    const terminal::RutasHotel rutas = terminal::RutasHotelEnCurso();
    return rutas.desvioPMS ? rutas.codHotelDesvio : terminal::lCodigoHotel;
}

// Cliente leaves the credentials to the HTTP client, while Cabecera writes the Basic header
// itself. With any other value the request goes without credentials.
HttpRequest peticionPMS(
    const QString &url, const QByteArray &contentType, Autorizacion autorizacion)
{
    HttpRequest r;
    r.url = url;
    r.headers = { { "Content-Type", contentType } };
    if (autorizacion == Autorizacion::Cliente) {
        r.user = terminal::Param.lUserNameAuth;
        r.password = terminal::Param.lpasswordAuth;
    } else if (autorizacion == Autorizacion::Cabecera) {
        r.headers.append({ "Authorization",
            "Basic "
                + CodificaBase64(
                    terminal::Param.lUserNameAuth + u':' + terminal::Param.lpasswordAuth)
                      .toLatin1() });
    }
    // A timeout of zero or less means 15000 ms. Connecting gets at most 5000 ms of it: 20000 gives
    // 20000 and 5000, while 3000 gives 3000 for both.
    const int espera = terminal::Param.lTimeOutPMS > 0 ? terminal::Param.lTimeOutPMS : 15000;
    r.timeoutMs = espera;
    r.connectTimeoutMs = std::min(espera, 5000);
    return r;
}

HttpResponse enviaPMS(const HttpRequest &peticion)
{
    // The window goes on painting while the hotel answers; what the user types waits.
    QCoreApplication *app = QCoreApplication::instance();
    // Events may only be pumped for the window from the application's own thread; elsewhere, or
    // with no application object, the call simply blocks.
    if (!app || QThread::currentThread() != app->thread())
        return platform::Http::send(peticion);
    // Timers and queued calls still run during the wait, so other code may have run by the time
    // this returns.
    return platform::Http::sendWaiting(peticion, {},
        [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 15); });
}

bool respondio(const HttpResponse &r)
{
    // Only status 200 counts; another success code such as 204 is treated as no answer.
    return r.transportOk && r.status == 200;
}

void registraFallo(const QString &que, const QString &url, const HttpResponse &r)
{
    qWarning("%s: %s sin respuesta (%s)", qPrintable(que), qPrintable(url),
        qPrintable(r.transportOk ? QStringLiteral("HTTP %1").arg(r.status) : r.error));
}

void avisaSinConexion()
{
    common::MuestraAviso(kAvisoSinConexionPMS, kTituloErrorConexion, QStringLiteral("Falso"));
}

QString direccionVisible(const QString &url)
{
    // Drops any user and password written inside the address before it is shown.
    return QUrl(url).toString(QUrl::RemoveUserInfo);
}

QString estadoVisible(const HttpResponse &r)
{
    return r.transportOk ? QString::number(r.status) : r.error;
}

// Only the first ten characters are read, so an ISO timestamp gives its date part. A value that is
// not text, or not a valid date, gives nullopt.
std::optional<QDate> fechaDe(const ValorJSON &v)
{
    if (!v.isText())
        return std::nullopt;
    const QDate d = QDate::fromString(v.toString().trimmed().left(10), Qt::ISODate);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

// The amount comes in millionths, as a number or as text; anything else gives nullopt.
std::optional<Importe> creditoDe(const ValorJSON &v)
{
    ValorJSON::Decimal d;
    if (v.isNumber())
        d = v.toDecimal();
    else if (!v.isText() || !ValorJSON::Decimal::parse(v.toString().trimmed(), d))
        return std::nullopt;
    // Raising the scale by six moves the decimal point without rounding: 12500000 with scale 0
    // becomes 12.500000. It is done only while the scale stays within 28.
    if (d.scale + 6 <= 28) {
        d.scale += 6; // divided by one million, exactly
        auto r = Importe::fromText(d.toString());
        if (r.ok())
            return *r;
    }
    // Reached when the scale would pass 28 or the exact text was not accepted; going through a
    // double may lose the last digits.
    auto r = Importe::fromDouble(d.toDouble() / 1e6);
    return r.ok() ? std::optional<Importe>(*r) : std::nullopt;
}

// Objects, lists, booleans and null give an empty text.
QString textoDe(const ValorJSON &v)
{
    return v.isText() || v.isNumber() ? v.toString() : QString();
}

bool vacioJSON(const ValorJSON &v)
{
    return v.isEmpty() || v.isNull() || (v.isText() && v.toString().trimmed().isEmpty());
}

} // namespace detalle

using namespace detalle;

QString CodificaBase64(const QString &texto)
{
    // Latin-1 is the fallback when Qt offers no windows-1252 codec. The choice changes the bytes
    // of characters such as the euro sign, which Latin-1 does not have.
    QStringEncoder ansi(QStringEncoder::Latin1);
    if (auto cp = QStringEncoder("windows-1252"); cp.isValid())
        ansi = std::move(cp);
    const QByteArray bytes = ansi.encode(texto);
    return QString::fromLatin1(bytes.toBase64());
}

namespace {

enum class Busqueda { Habitacion, Folio };

// The cloud lookup's row of one folio: which request found it decides the room and the credit.
struct FilaConsulta
{
    QString habitacion;
    QString nombreInserta; // an inserted row takes the stay's guest
    QString nombreActualiza; // an updated one, for a folio lookup, the folio's name
    int id = 0;
    int reserva = 0;
    int tieneCredito = 0;
    Importe credito;
};

// What the test mode tells of a folio's credit while its row is made.
void creditoPrueba(
    const ValorJSON &estancia, Busqueda busqueda, bool reintento, const FilaConsulta &f)
{
    if (!terminal::ModoPrueba())
        return;
    const ValorJSON tiene = estancia["hasCredit"];
    const QString tieneCredito
        = QStringLiteral("Tiene Credito: ") + QString::number(f.tieneCredito);
    // On its first request the folio lookup tells the flag only when the folio has no stay, and
    // says nothing of the amount.
    if (busqueda == Busqueda::Folio && !reintento) {
        if (!estancia.isObject())
            terminal::AvisoPrueba(tieneCredito);
        return;
    }
    if (!terminal::activo(terminal::Param.lLimiteCredito)) {
        if (busqueda == Busqueda::Habitacion)
            terminal::AvisoPrueba(QStringLiteral("Credito: "));
        return;
    }
    // The folio lookup's retry tells the flag first, the room lookup after the credit.
    const bool tieneAntes = busqueda == Busqueda::Folio;
    if (tieneAntes && tiene.isNull())
        terminal::AvisoPrueba(tieneCredito);
    const ValorJSON disponible = estancia["creditAvailable"];
    terminal::AvisoPrueba(QStringLiteral("Credito Disponible: ") + textoDe(disponible));
    if (!tieneAntes && tiene.isNull())
        terminal::AvisoPrueba(tieneCredito);
    // This is only the notice; the zero itself comes from filaConsulta, which uses an empty amount
    // when the credit cannot be read.
    if (vacioJSON(disponible)
        || (disponible.isText() && disponible.toString().trimmed() == QLatin1String("null")))
        terminal::AvisoPrueba(QStringLiteral("Lo pongo a 0"));
}

FilaConsulta filaConsulta(const ValorJSON &folio, Busqueda busqueda, bool reintento)
{
    const bool conCredito = terminal::activo(terminal::Param.lLimiteCredito);
    const ValorJSON estancia = folio["reservationRoomStaySummary"];
    FilaConsulta f;
    f.id = folio["id"].toInt();
    // The retry searches by folio code, so its rows are stored under that code. The quick folio
    // search does the same; other rows are stored under the room's code. The value lands in
    // HABITACION, the column respuestaCache searches with the typed text.
    const bool porCodigo = reintento
        || (busqueda == Busqueda::Folio && terminal::Param.lBusquedaRapidaPMSCloud != 0);
    f.habitacion = porCodigo ? textoDe(folio["code"]) : textoDe(folio["room"]["code"]);
    f.reserva = estancia["reservationId"].toInt();
    f.nombreInserta = textoDe(estancia["guest"]);
    f.nombreActualiza
        = busqueda == Busqueda::Folio && !reintento ? textoDe(folio["name"]) : f.nombreInserta;
    // A folio found by the retry is marked as having credit whatever the reply says. A folio
    // lookup without a stay follows the credit limit switch alone; the remaining cases need both
    // the switch and the reply's hasCredit.
    if (reintento)
        f.tieneCredito = 1;
    else if (busqueda == Busqueda::Folio && !estancia.isObject())
        f.tieneCredito = conCredito ? 1 : 0;
    else
        f.tieneCredito = conCredito && estancia["hasCredit"].toBool() ? 1 : 0;
    // With the switch off or no stay, the amount keeps its initial zero.
    if (conCredito && estancia.isObject())
        f.credito = creditoDe(estancia["creditAvailable"]).value_or(Importe());
    creditoPrueba(estancia, busqueda, reintento, f);
    return f;
}

// One statement on its own; under a savepoint when the connection is inside a transaction,
// so that its failure only skips it. Answers why it failed; empty when it ran.
QString escribeSola(platform::Db &db, const QString &sql, const QVariantList &valores)
{
    // Outside a transaction a failed statement affects nothing else. Inside one, PostgreSQL
    // refuses all further statements after an error until a rollback, which is why the other
    // branch needs the savepoint.
    if (!db.inTransaction()) {
        auto r = db.exec(sql, valores);
        return r.ok() ? QString() : r.error();
    }
    platform::Savepoint sp(db, QStringLiteral("fila_consulta"));
    if (!sp.active())
        return sp.error();
    if (auto r = db.exec(sql, valores); !r.ok())
        return r.error();
    auto st = sp.release();
    return st.ok() ? QString() : st.error();
}

// The room lookup's test mode shows every failure it goes past; the folio lookup's, none.
void falloPrueba(Busqueda busqueda, const QString &descripcion)
{
    if (busqueda == Busqueda::Habitacion)
        terminal::AvisoPrueba(descripcion);
}

// Writes the folios of a reply: the rooms cached before it are updated, the others inserted.
void escribeFolios(const ValorJSON &lista, Busqueda busqueda, bool reintento)
{
    platform::Db &db = terminal::ConexionBD();
    // Behind the lock row, so that a rebuild on another terminal never mixes with these rows:
    // the rooms cached are those after it.
    std::optional<platform::Transaction> t;
    // When the caller already has a transaction open, no lock is taken and nothing is committed
    // here: the rows stand or fall with the caller's own commit.
    if (!db.inTransaction()) {
        t.emplace(db);
        const platform::Status bloqueo
            = t->active() ? BloqueaCacheHabitaciones(db) : platform::Status::failure(t->error());
        // Without the lock no folio is written, but the lookup goes on and answers from whatever
        // the cache holds.
        if (!bloqueo.ok()) {
            qWarning("Caché de habitaciones ocupada: %s", qPrintable(bloqueo.error()));
            falloPrueba(busqueda, bloqueo.error());
            return;
        }
    }
    // The set is read once and not extended in the loop. Two folios of a room not yet cached
    // therefore give two rows, while for a cached room the second folio overwrites what the first
    // wrote.
    QSet<QString> cacheadas;
    auto previas = db.query(QStringLiteral("SELECT DISTINCT HABITACION FROM PMS_LOBHABIT"));
    if (previas.ok())
        for (const QSqlRecord &r : *previas)
            cacheadas.insert(r.value(0).toString());
    else
        falloPrueba(busqueda, previas.error());
    // The list's items are numbered from 1, so the loop includes Count() itself.
    for (int i = 1; i <= lista.Count(); ++i) {
        const FilaConsulta f = filaConsulta(lista.item(i), busqueda, reintento);
        // Either way the room becomes occupied and the folio's id goes into both ID and IDFOLIO.
        // The update touches every cached row of the room and uses the other guest name.
        const QString fallo = cacheadas.contains(f.habitacion)
            ? escribeSola(db,
                QStringLiteral("UPDATE PMS_LOBHABIT SET ESTADO = 'O', NOMBRE1 = ?, NOMBRE2 = '', "
                               "NOMBRE3 = '', ID = ?, IDFOLIO = ?, RESERVA = ?, Tiene_Credito = ?, "
                               "Credito_disponible = ? WHERE HABITACION = ?"),
                { f.nombreActualiza, f.id, f.id, f.reserva, f.tieneCredito, f.credito.toVariant(),
                    f.habitacion })
            : escribeSola(db,
                QStringLiteral("INSERT INTO PMS_LOBHABIT (HABITACION, ESTADO, NOMBRE1, NOMBRE2, "
                               "NOMBRE3, ID, IDFOLIO, RESERVA, Tiene_Credito, Credito_disponible) "
                               "VALUES (?, 'O', ?, '', '', ?, ?, ?, ?, ?)"),
                { f.habitacion, f.nombreInserta, f.id, f.id, f.reserva, f.tieneCredito,
                    f.credito.toVariant() });
        // A row that fails is logged and passed over; the rest of the reply is still written.
        if (!fallo.isEmpty()) {
            qWarning("Folio %d de la habitación %s no guardado en la caché", f.id,
                qPrintable(f.habitacion));
            falloPrueba(busqueda, fallo);
        }
    }
    if (t) {
        // A failed commit is only logged, and the lookup still goes on to read the cache.
        if (auto st = t->commit(); !st.ok()) {
            qWarning("Folios no guardados en la caché: %s", qPrintable(st.error()));
            falloPrueba(busqueda, st.error());
        }
    }
}

// The reply's count; 0 when it is no folio list.
int folios(const HttpResponse &r, ValorJSON &lista)
{
    // The number is the reply's own "count" field, not the length of the list. It only decides
    // whether there is anything to write; escribeFolios goes by the list itself.
    const ValorJSON raiz = LeeJSON(QString::fromUtf8(r.body));
    lista = raiz["list"];
    return raiz.isObject() && lista.isArray() ? raiz["count"].toInt() : 0;
}

// The answer the cache gives for the typed text.
QString respuestaCache(const QString &texto, Busqueda busqueda)
{
    // The typed text is trimmed before the comparison, and of several rows with that key the one
    // with the lowest IdFila answers.
    auto fila
        = terminal::ConexionBD().first(QStringLiteral("SELECT ESTADO, NOMBRE1, RESERVA FROM "
                                                      "PMS_LOBHABIT WHERE HABITACION = ? ORDER BY "
                                                      "HABITACION, IdFila"),
            { texto.trimmed() });
    if (!fila.ok()) {
        qWarning("Caché de habitaciones ilegible: %s", qPrintable(fila.error()));
        falloPrueba(busqueda, fila.error());
        return kHabitacionInexistente;
    }
    if (!fila.value())
        return kHabitacionInexistente;
    const QSqlRecord &r = *fila.value();
    // A cached room in any state but 'O' is reported as free, which differs from a room with no
    // row at all.
    if (r.value(0).toString().trimmed() != QLatin1String("O"))
        return kHabitacionLibre;
    // Guest name and reservation, as in "NAME (1234)"; a Null reservation reads as 0.
    return r.value(1).toString().trimmed() + QStringLiteral(" (")
        + QString::number(r.value(2).toLongLong()) + u')';
}

QString consulta(const QString &texto, Busqueda busqueda)
{
    const bool rapida = terminal::Param.lBusquedaRapidaPMSCloud != 0;
    // Encoded so that a blank or an ampersand in the typed text stays part of the value and does
    // not start another parameter.
    const QString valor = QString::fromLatin1(QUrl::toPercentEncoding(texto));
    const QString clave = busqueda == Busqueda::Habitacion ? QStringLiteral("roomCode=")
                                                           : QStringLiteral("folioCode=");
    // The quick search's own endpoint knows only the terminal's hotel.
    const bool pos = rapida && !terminal::RutasHotelEnCurso().desvioPMS;
    const QString primera = direccionPMS(terminal::Param.lURLServidorPMS, hotelDelCobro(),
        (pos ? QStringLiteral("/folio/pos?limit=1000&onlyExtras=true&")
             : QStringLiteral("/folio?limit=1000&onlyExtras=true&"))
            + clave + valor);
    const QString que = busqueda == Busqueda::Habitacion ? QStringLiteral("Consulta de habitación")
                                                         : QStringLiteral("Consulta de folio");
    const bool habitacion = busqueda == Busqueda::Habitacion;
    if (habitacion)
        terminal::AvisoPrueba(direccionVisible(primera));
    const HttpResponse r = enviaPMS(peticionPMS(primera, "application/json",
        terminal::Param.lNoEsPCWindows10 != 0 ? Autorizacion::Cabecera : Autorizacion::Cliente));
    if (habitacion)
        terminal::AvisoPrueba(QStringLiteral("Respuesta:") + estadoVisible(r));
    if (!respondio(r)) {
        registraFallo(que, primera, r);
        // Only the room lookup tells the user that the connection failed. The folio lookup just
        // logs it, and so does the retry below for both.
        if (busqueda == Busqueda::Habitacion)
            avisaSinConexion();
        return kHabitacionInexistente;
    }
    ValorJSON lista;
    int n = folios(r, lista);
    terminal::AvisoPrueba(
        (habitacion ? QStringLiteral("Total registros:") : QStringLiteral("Número registros: "))
        + QString::number(n));
    if (n != 0) {
        escribeFolios(lista, busqueda, false);
    } else {
        // Nothing came, so the same text is tried as a folio code, even when a room was asked for.
        // This second request also leaves out onlyExtras, which makes it wider than the first.
        const QString hotel
            = busqueda == Busqueda::Habitacion && rapida ? hotelDelCobro() : terminal::lCodigoHotel;
        const QString reintento = direccionPMS(terminal::Param.lURLServidorPMS, hotel,
            (rapida ? QStringLiteral("/folio/pos?limit=1000&folioCode=")
                    : QStringLiteral("/folio?limit=1000&folioCode="))
                + valor);
        const HttpResponse r2
            = enviaPMS(peticionPMS(reintento, "text/json", Autorizacion::Cliente));
        if (!respondio(r2)) {
            registraFallo(que, reintento, r2);
            return kHabitacionInexistente;
        }
        n = folios(r2, lista);
        // The flag tells filaConsulta that these rows were found by folio code, which changes
        // their key, guest name and credit flag.
        if (n != 0)
            escribeFolios(lista, busqueda, true);
    }
    if (!habitacion)
        terminal::AvisoPrueba(QStringLiteral("Busco en PMS_LOBHABIT"));
    // With no folios in either reply the cache is not read, so a row left from an earlier lookup
    // cannot answer for a room the service no longer reports.
    return n == 0 ? kHabitacionInexistente : respuestaCache(texto, busqueda);
}

} // namespace

// The second argument is ignored. The result is a success even when the service could not be
// reached; callers have to compare the text with kHabitacionInexistente and kHabitacionLibre.
Result<QString> ConsultaHabitacionPMSCloud(const QString &habitacion, int)
{
    return consulta(habitacion, Busqueda::Habitacion);
}

// Takes the same path and gives the same answers as the room lookup, but sends the text as
// folioCode from the first request.
Result<QString> ConsultaFolioPMSCloud(const QString &folio, int)
{
    return consulta(folio, Busqueda::Folio);
}

} // namespace kuz::hotel::nube
