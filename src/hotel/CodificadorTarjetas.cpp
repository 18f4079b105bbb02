/*
 * Asks the key-card encoder for one reading and turns its XML reply into a LecturaCodificador.
 * InterfazVingCard runs the exchange: it builds the address from the terminal's setting, sends the
 * fixed body through envia() and has InterpretaLecturaTarjeta class the answer. A missing address,
 * a failed request and an unreadable reply all give a result in the state SinComunicacion; the log
 * tells the causes apart.
 */
#include "hotel/CodificadorTarjetas.h"

#include "platform/net/Http.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <memory>
#include <optional>

namespace kuz::hotel {

using platform::Http;
using platform::HttpRequest;
using platform::HttpResponse;

namespace {

constexpr int kPuertoCodificador = 8002;
constexpr int kEsperaPorDefecto = 15000;

// A truth value of the reply: a number (any but 0 is true) or the word true or false.
std::optional<bool> verdad(const QString &texto)
{
    const QString v = texto.trimmed();
    if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool numero = false;
    const double n = v.toDouble(&numero);
    // Text such as "yes", or an empty attribute, is neither true nor false, and the caller then
    // treats the whole reply as unreadable.
    if (!numero)
        return std::nullopt;
    return n != 0;
}

// From the window thread the request goes to a thread of its own; the window keeps painting
// and the time-outs of the request bound the wait.
HttpResponse envia(const HttpRequest &peticion)
{
    QCoreApplication *app = QCoreApplication::instance();
    // Off the window thread, or without an application object, there is no window to keep
    // painting, so the call simply blocks.
    if (!app || QThread::currentThread() != app->thread())
        return Http::send(peticion);
    HttpResponse respuesta;
    // The lambda works on `peticion` and `respuesta` by reference. The wait() below keeps both
    // alive until the thread has ended, and makes `respuesta` complete before it is returned.
    std::unique_ptr<QThread> hilo(QThread::create([&] { respuesta = Http::send(peticion); }));
    QEventLoop espera;
    // Connected before the thread starts. The signal comes from the other thread and is queued for
    // this one, so a reply that arrives before exec() begins still ends the loop.
    QObject::connect(hilo.get(), &QThread::finished, &espera, &QEventLoop::quit);
    hilo->start();
    // Leaving out user input keeps a click or key from starting another command while this call is
    // still on the stack.
    espera.exec(QEventLoop::ExcludeUserInputEvents);
    hilo->wait();
    return respuesta;
}

} // namespace

QString DireccionCodificador(const QString &host)
{
    QString nombre = host.trimmed();
    if (nombre.isEmpty() || nombre == u"0")
        return {};
    int puerto = kPuertoCodificador;
    // Text after the last colon must be a port from 1 to 65535: "encoder:9000" gives port 9000,
    // while "encoder:" is refused because empty text is no number.
    const qsizetype dosPuntos = nombre.lastIndexOf(u':');
    if (dosPuntos >= 0) {
        bool numero = false;
        puerto = nombre.mid(dosPuntos + 1).toInt(&numero);
        if (!numero || puerto <= 0 || puerto > 65535)
            return {};
        nombre.truncate(dosPuntos);
    }
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    // Strict mode refuses a host with characters that are not allowed instead of repairing it; the
    // host then stays empty and the check below returns no address.
    url.setHost(nombre, QUrl::StrictMode);
    url.setPort(puerto);
    url.setPath(QStringLiteral("/interfaces"));
    if (!url.isValid() || url.host().isEmpty())
        return {};
    return url.toString();
}

QByteArray PeticionLecturaTarjeta()
{
    return QByteArrayLiteral("xml=<?xml version='1.0' encoding='UTF-8'?> <ReadKeyRQ "
                             "HotelID='001' UserID='KUZ' StationID='KUZ' Encoder='1' "
                             "TimeOut='5' />");
}

LecturaCodificador InterpretaLecturaTarjeta(const QByteArray &cuerpo)
{
    // Failures return this untouched object and not `r`, which may already hold a message or other
    // text from a half-read reply.
    const LecturaCodificador ilegible;
    QXmlStreamReader xml(cuerpo);
    std::optional<bool> error;
    std::optional<QString> rc, habitacion;
    LecturaCodificador r;
    // Depth of open elements: the root is 1 and its children are 2, so a Read nested deeper is
    // ignored. `leida` keeps the first Read at level 2 and skips later ones.
    int nivel = 0;
    bool raiz = false, leida = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            --nivel;
            continue;
        }
        if (!xml.isStartElement())
            continue;
        ++nivel;
        const QXmlStreamAttributes a = xml.attributes();
        if (nivel == 1) {
            if (xml.name() != QLatin1String("ReadKeyRS"))
                return ilegible;
            raiz = true;
            if (a.hasAttribute(QStringLiteral("Error")))
                error = verdad(a.value(QStringLiteral("Error")).toString());
            r.mensaje = a.value(QStringLiteral("Message")).toString();
        } else if (nivel == 2 && !leida && xml.name() == QLatin1String("Read")) {
            leida = true;
            if (a.hasAttribute(QStringLiteral("RC")))
                rc = a.value(QStringLiteral("RC")).toString();
            if (a.hasAttribute(QStringLiteral("Room")))
                habitacion = a.value(QStringLiteral("Room")).toString();
            r.informacion = a.value(QStringLiteral("Information")).toString();
        }
    }
    // Judged after the loop, because a malformed tail shows up only once the whole body is read.
    // An absent attribute differs from an empty one: Room="" is accepted, a Read without Room is
    // not.
    if (xml.hasError() || !raiz || !error || !rc || !habitacion)
        return ilegible;
    r.rc = *rc;
    r.habitacion = *habitacion;
    // The error flag outranks the code: Error="1" with RC="13" gives Error, not Leida. The code is
    // compared as text, so "013" falls under Otra.
    if (*error)
        r.resultado = LecturaCodificador::Resultado::Error;
    else if (r.rc == u"13")
        r.resultado = LecturaCodificador::Resultado::Leida;
    else
        r.resultado = LecturaCodificador::Resultado::Otra;
    return r;
}

LecturaCodificador InterfazVingCard()
{
    const QString url = DireccionCodificador(terminal::Param.lHostVingCard);
    if (url.isEmpty()) {
        qWarning("Codificador de tarjetas: sin dirección (\"%s\")",
            qPrintable(terminal::Param.lHostVingCard));
        return {};
    }
    HttpRequest peticion;
    peticion.method = HttpRequest::Method::Post;
    peticion.url = url;
    peticion.headers = { { "Content-Type", "application/x-www-form-urlencoded" } };
    peticion.body = PeticionLecturaTarjeta();
    const int espera = terminal::Param.lTimeOutVingCard > 0 ? terminal::Param.lTimeOutVingCard
                                                            : kEsperaPorDefecto;
    peticion.timeoutMs = espera;
    // A setting of 0 or less has become 15000 ms by now. Connecting may take at most 5000 ms of
    // the total: 15000 allows 5000, while a setting of 3000 allows 3000 for both.
    peticion.connectTimeoutMs = std::min(espera, 5000);
    const HttpResponse respuesta = envia(peticion);
    if (!respuesta.transportOk || respuesta.status != 200) {
        qWarning("Codificador de tarjetas: %s sin respuesta (%s)", qPrintable(url),
            qPrintable(respuesta.transportOk ? QStringLiteral("HTTP %1").arg(respuesta.status)
                                             : respuesta.error));
        return {};
    }
    const LecturaCodificador r = InterpretaLecturaTarjeta(respuesta.body);
    if (r.resultado == LecturaCodificador::Resultado::SinComunicacion)
        qWarning("Codificador de tarjetas: respuesta ilegible de %s", qPrintable(url));
    return r;
}

} // namespace kuz::hotel
