#include "common/Avisos.h"
#include "hotel/CacheHabitaciones.h"
#include "hotel/NubePMS.h"
#include "hotel/NubePMS_Comun.h"
#include "platform/core/Clock.h"
#include "terminal/AvisoPrueba.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

// The three sources that replace the whole room cache, each with its own row mapping, all
// through the one rebuild.
namespace kuz::hotel::nube {

using namespace detalle;
using platform::HttpResponse;
using platform::Importe;
using platform::LeeJSON;
using platform::Status;
using platform::ValorJSON;

namespace {

const QString kAvisoRespuestaServicio
    = QStringLiteral("La respuesta del servicio de habitaciones no se puede leer");
const QString kTituloErrorComunicacion = QStringLiteral("Error comunicación");

// A folio of the cloud PMS as the refresh and the dialog's first loader store it. `estricto`:
// the loader's rules for what cannot be read (the folio is then flagged as having credit, none
// available, until the credit members say otherwise); the refresh takes empty values instead.
// nullopt: the loader leaves the folio out (no id or no room).
// The test mode's lines of a folio list: a line each in the log, since a box per value of up
// to a thousand folios would keep the rebuild waiting on the screen.
void lineaPrueba(const QString &texto)
{
    if (terminal::ModoPrueba())
        qInfo("KUZ: %s", qPrintable(texto));
}

// A value of a folio that cannot be read, as the test mode tells it.
void ilegiblePrueba(const char *miembro)
{
    lineaPrueba(QStringLiteral("13 - No se puede leer \"%1\"").arg(QLatin1String(miembro)));
}

std::optional<FilaCache> filaNube(const ValorJSON &folio, bool estricto)
{
    const bool conCredito = terminal::activo(terminal::Param.lLimiteCredito);
    const ValorJSON estancia = folio["reservationRoomStaySummary"];
    const bool conEstancia = estancia.isObject();
    bool ilegible = false;
    auto marca = [&](bool mala, const char *miembro) {
        if (mala) {
            ilegible = true;
            ilegiblePrueba(miembro);
        }
    };
    auto numero = [&](const ValorJSON &v, const char *miembro) {
        bool ok = false;
        const int n = v.toInt(&ok);
        marca(!ok && !v.isEmpty(), miembro);
        return ok ? n : 0;
    };
    FilaCache f;
    f.id = numero(folio["id"], "id");
    const ValorJSON sala = folio["room"];
    f.habitacion = sala.isObject() ? textoDe(sala["code"]) : textoDe(folio["code"]);
    if (conEstancia) {
        const ValorJSON huesped = estancia["guest"];
        marca(huesped.isNull(), "guest");
        f.nombre1 = textoDe(huesped);
        const auto entrada = fechaDe(estancia["arrival"]);
        const auto salida = fechaDe(estancia["departure"]);
        marca(!entrada, "arrival");
        marca(!salida, "departure");
        f.entrada = entrada.value_or(QDate());
        f.salida = salida.value_or(QDate());
        f.pax1 = numero(estancia["adult"], "adult");
        const ValorJSON regimen = estancia["board"];
        marca(!regimen.isObject(), "board");
        f.servicios1 = textoDe(regimen["code"]);
    } else {
        f.nombre1 = textoDe(folio["name"]);
        f.entrada = f.salida = platform::Clock::today();
        f.servicios1 = QString();
    }
    if (!estricto) {
        // A credit that is there but is no number clears both columns.
        if (conCredito && conEstancia) {
            const ValorJSON disponible = estancia["creditAvailable"];
            const auto credito = creditoDe(disponible);
            const bool basura = !credito && !vacioJSON(disponible);
            if (basura)
                ilegiblePrueba("creditAvailable");
            f.tieneCredito = !basura && estancia["hasCredit"].toBool() ? 1 : 0;
            f.creditoDisponible = credito.value_or(Importe());
        }
        return f;
    }
    if (f.id == 0 || f.habitacion.isEmpty())
        return std::nullopt;
    f.tieneCredito = ilegible ? 1 : 0;
    if (conCredito) {
        const ValorJSON tiene = estancia["hasCredit"];
        if (!conEstancia || tiene.isNull())
            f.tieneCredito = 1;
        else if (tiene.isBool())
            f.tieneCredito = tiene.toBool() ? 1 : 0;
        else if (tiene.isNumber())
            f.tieneCredito = tiene.toDecimal().isZero() ? 0 : 1;
        else if (tiene.isEmpty())
            f.tieneCredito = 0;
        else
            f.tieneCredito = 1;
        const ValorJSON disponible = estancia["creditAvailable"];
        if (!conEstancia || vacioJSON(disponible)) {
            f.creditoDisponible = Importe();
        } else if (const auto credito = creditoDe(disponible)) {
            f.creditoDisponible = *credito;
        } else {
            ilegiblePrueba("creditAvailable");
            f.creditoDisponible = Importe();
            f.tieneCredito = 1;
        }
    } else {
        f.creditoDisponible = Importe();
    }
    return f;
}

// A folio at the second cloud address: the folio code is the room, the board goes by its name,
// and every row may charge with 1 available; what cannot be read is left empty.
FilaCache filaNubeFija(const ValorJSON &folio)
{
    const ValorJSON estancia = folio["reservationRoomStaySummary"];
    FilaCache f;
    f.id = folio["id"].toInt();
    const ValorJSON codigo = folio["folioCode"];
    const bool sinCodigo = codigo.isNull() || codigo.isEmpty();
    f.habitacion = sinCodigo ? QStringLiteral("ERR") : textoDe(codigo);
    const ValorJSON huesped = estancia["guest"];
    f.nombre1 = huesped.isText() ? huesped.toString()
                                 : (sinCodigo ? QStringLiteral("NO EXISTE") : QString());
    f.entrada = fechaDe(estancia["arrival"]).value_or(QDate());
    f.salida = fechaDe(estancia["departure"]).value_or(QDate());
    const ValorJSON regimen = estancia["board"];
    f.servicios1 = regimen.isObject() ? textoDe(regimen["name"]) : QString();
    f.pax1 = estancia.isObject() ? estancia["adult"].toInt() : 0;
    f.tieneCredito = 0;
    f.creditoDisponible = Importe::fromUnits(Importe::kEscala);
    return f;
}

// A room of the room-list service; nullopt when the element cannot be read.
std::optional<FilaCache> filaServicio(const ValorJSON &e)
{
    if (!e.isObject())
        return std::nullopt;
    FilaCache f;
    f.habitacion = textoDe(e["habitacion"]);
    const auto entrada = fechaDe(e["entrada"]);
    const auto salida = fechaDe(e["salida"]);
    if (f.habitacion.isEmpty() || !entrada || !salida)
        return std::nullopt;
    f.nombre1 = textoDe(e["nombre1"]);
    f.entrada = *entrada;
    f.salida = *salida;
    f.servicios1 = QVariant(); // the service gives no board: the column keeps its default
    return f;
}

// The rebuild, reporting a failure that kept the previous list.
void reconstruye(const QString &que, const std::vector<FilaCache> &filas)
{
    auto r = ReconstruyeCacheHabitaciones(terminal::ConexionBD(), filas);
    if (!r.ok())
        qWarning("%s: la caché de habitaciones sigue como estaba: %s", qPrintable(que),
            qPrintable(r.error()));
}

// A folio list of the cloud PMS: the rows of its "list", or none when the reply is no list.
template <typename Mapea> std::vector<FilaCache> filasDeLista(const HttpResponse &r, Mapea mapea)
{
    const ValorJSON lista = LeeJSON(QString::fromUtf8(r.body))["list"];
    std::vector<FilaCache> filas;
    for (int i = 1; i <= lista.Count() && lista.isArray(); ++i)
        if (auto f = mapea(lista.item(i)))
            filas.push_back(*f);
    return filas;
}

// The insert of a row with its values, as the test mode shows it.
QString sentenciaPrueba(const FilaCache &f)
{
    QStringList valores;
    for (const QVariant &v : ValoresFilaCache(f))
        valores << (v.isNull() ? QStringLiteral("NULL") : v.toString());
    return SentenciaFilaCache() + QStringLiteral(" <- ") + valores.join(QStringLiteral(", "));
}

// The rows of a cloud folio list for the refresh (`estricto` false) or the dialog's first
// loader, with the test mode's lines of each folio.
std::vector<FilaCache> filasNube(const HttpResponse &r, bool estricto)
{
    const ValorJSON raiz = LeeJSON(QString::fromUtf8(r.body));
    const QString total = textoDe(raiz["count"]);
    terminal::AvisoPrueba(estricto ? QStringLiteral("Total registros: ") + total : total);
    const ValorJSON lista = raiz["list"];
    const bool conCredito = terminal::activo(terminal::Param.lLimiteCredito);
    std::vector<FilaCache> filas;
    QString anterior;
    for (int i = 1; i <= lista.Count() && lista.isArray(); ++i) {
        const ValorJSON folio = lista.item(i);
        const ValorJSON estancia = folio["reservationRoomStaySummary"];
        if (terminal::ModoPrueba()) {
            lineaPrueba(QStringLiteral("regitro: ") + QString::number(i));
            lineaPrueba(textoDe(folio["id"]));
            lineaPrueba(QStringLiteral("room: ") + textoDe(folio["room"]["code"]));
            lineaPrueba(QStringLiteral("name: ") + textoDe(folio["name"]));
            lineaPrueba(QStringLiteral("arrival: ") + textoDe(estancia["arrival"]));
            lineaPrueba(QStringLiteral("departure: ") + textoDe(estancia["departure"]));
            lineaPrueba(QStringLiteral("adults: ") + textoDe(estancia["adult"]));
            lineaPrueba(QStringLiteral("board: ") + textoDe(estancia["board"]["code"]));
        }
        const auto f = filaNube(folio, estricto);
        if (terminal::ModoPrueba()) {
            if (conCredito) {
                if (estancia["hasCredit"].isNull())
                    lineaPrueba(QStringLiteral("Tiene Credito: ")
                        + QString::number(f ? f->tieneCredito : 0));
                lineaPrueba(
                    QStringLiteral("Credito Disponible: ") + textoDe(estancia["creditAvailable"]));
            } else {
                lineaPrueba(QStringLiteral("Credito: "));
            }
            if (f) {
                lineaPrueba(QStringLiteral("SQL: ") + anterior);
                anterior = sentenciaPrueba(*f);
                lineaPrueba(anterior);
            }
            lineaPrueba(QStringLiteral("OK"));
        }
        if (f)
            filas.push_back(*f);
    }
    return filas;
}

// Asks the cloud PMS for a folio list: nullopt (and the notice) when it did not answer. The
// test mode shows the address (`direccion`) and the status.
std::optional<HttpResponse> pideLista(
    const QString &que, const QString &url, const QByteArray &contentType, bool direccion)
{
    if (direccion)
        terminal::AvisoPrueba(direccionVisible(url));
    HttpResponse r = enviaPMS(peticionPMS(url, contentType, Autorizacion::Cliente));
    terminal::AvisoPrueba(estadoVisible(r));
    if (respondio(r))
        return r;
    registraFallo(que, url, r);
    avisaSinConexion();
    return std::nullopt;
}

QString endpointFolios()
{
    return terminal::Param.lBusquedaRapidaPMSCloud != 0
        ? QStringLiteral("/folio/pos?limit=1000&onlyExtras=true")
        : QStringLiteral("/folio?limit=1000&onlyExtras=true");
}

} // namespace

void ActualizaHabitacionesPMS()
{
    const QString que = QStringLiteral("Actualización de habitaciones");
    const auto r = pideLista(que,
        direccionPMS(terminal::Param.lURLServidorPMS, hotelDelCobro(), endpointFolios()),
        "text/json", true);
    if (r)
        reconstruye(que, filasNube(*r, false));
}

void CargaFoliosPMSCloud()
{
    const QString que = QStringLiteral("Carga de folios");
    const auto r = pideLista(que,
        direccionPMS(terminal::Param.lURLServidorPMS, hotelDelCobro(), endpointFolios()),
        "application/json", true);
    if (r)
        reconstruye(que, filasNube(*r, true));
}

void CargaFoliosPMSCloudFijo()
{
    const QString que = QStringLiteral("Carga de folios (segunda dirección)");
    const auto r = pideLista(que,
        direccionPMS(terminal::Param.lURLServidorPMSBlanco, terminal::lCodigoHotel,
            QStringLiteral("/folio?limit=1000")),
        "text/json", false);
    if (r)
        reconstruye(que, filasDeLista(*r, [](const ValorJSON &f) {
            return std::optional<FilaCache>(filaNubeFija(f));
        }));
}

// The failures of curl's certificate checks (peer verification, the TLS handshake).
static bool seguridadHttps(const HttpResponse &r)
{
    return !r.transportOk && (r.errorCode == 60 || r.errorCode == 35 || r.errorCode == 51);
}

Status CargaHabitacionesPMSOracle()
{
    const QString que = QStringLiteral("Carga de habitaciones");
    const QString url = terminal::Param.lURLServicioTakhysGetHabs + QStringLiteral("?hotel=")
        + QString::fromLatin1(QUrl::toPercentEncoding(terminal::lCodigoHotel))
        + QStringLiteral("&room=0");
    // Without its authorization the service is not asked: the list stays as it was.
    if (terminal::Param.lAuthServicioPMSOracle.isEmpty()) {
        qWarning("%s: falta la autorización del servicio de habitaciones", qPrintable(que));
        avisaSinConexion();
        return {};
    }
    auto peticion = peticionPMS(url, "text/json", Autorizacion::Ninguna);
    peticion.headers.prepend({ "Authorization", terminal::Param.lAuthServicioPMSOracle.toUtf8() });
    const HttpResponse r = enviaPMS(peticion);
    terminal::AvisoPrueba(estadoVisible(r));
    if (!respondio(r)) {
        registraFallo(que, url, r);
        if (r.transportOk) {
            avisaSinConexion();
            return {};
        }
        // No answer at all: the dialog tells why, a refused certificate as such.
        return Status::failure(
            QStringLiteral("No hay respuesta del servicio de habitaciones: ") + r.error,
            seguridadHttps(r) ? kFalloSeguridadHttps : QString::number(r.errorCode));
    }
    const ValorJSON lista = LeeJSON(QString::fromUtf8(r.body));
    const auto invalida = [&] {
        qWarning("%s: respuesta no válida del servicio de habitaciones", qPrintable(que));
        return Status::failure(kAvisoRespuestaServicio);
    };
    if (!lista.isArray())
        return invalida();
    if (lista.Count() == 1) {
        const ValorJSON error = lista.item(1)["Error"];
        const bool hayError = error.isBool() ? error.toBool()
            : error.isNumber()               ? !error.toDecimal().isZero()
            : error.isText()                 ? !error.toString().trimmed().isEmpty()
                && error.toString().trimmed() != QLatin1String("false")
                && error.toString().trimmed() != QLatin1String("0")
                             : false;
        if (hayError) {
            reconstruye(que, {});
            common::MuestraAviso(QStringLiteral("Error: ") + error.toString(),
                kTituloErrorComunicacion, QStringLiteral("Falso"));
            return {};
        }
    }
    std::vector<FilaCache> filas;
    for (int i = 1; i <= lista.Count(); ++i) {
        auto f = filaServicio(lista.item(i));
        if (!f)
            return invalida();
        filas.push_back(*f);
    }
    auto hecho = ReconstruyeCacheHabitaciones(terminal::ConexionBD(), filas);
    if (!hecho.ok())
        return Status::failure(
            QStringLiteral("La caché de habitaciones sigue como estaba: ") + hecho.error(),
            hecho.code());
    return {};
}

} // namespace kuz::hotel::nube
