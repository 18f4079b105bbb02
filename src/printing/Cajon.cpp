/*
 * Opens a department's cash drawer by sending it a pulse over one of three roads. AbreCajonDpto
 * first stores the department's page-printer flag, then chooses the serial port, the ticket
 * printer or the page-printer road. The serial road loads terminal::cCajon from the department
 * row; the two printer roads find a device and end in enviaPulso, which sends cCajon as it stands.
 * Trouble is shown where it is found and then returned, so callers need not show it again.
 */
#include "printing/Cajon.h"

#include "common/Avisos.h"
#include "common/Secuencias.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Lectura.h"
#include "platform/printing/RawPrinter.h"
#include "platform/serial/SerialPorts.h"
#include "printing/ComprobacionImpresora.h"
#include "printing/EnvioImpresora.h"
#include "printing/ImpresorasDpto.h"
#include "terminal/ConfigFile.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QFile>

#include <optional>

namespace kuz::printing {

using platform::Result;
using platform::Status;

namespace {

const QString kTitulo = QStringLiteral("Error en la apertura de cajón");
const QString kTituloReintento = QStringLiteral("Error de apertura de cajón");
const QString kSinImpresora
    = QStringLiteral("La Impresora de tiquets para este departamento aún no está definida...");
// Ends in a blank because the port's text is appended to it.
const QString kPuerto = QStringLiteral("No se puede abrir el puerto del cajón ");

// The drawer columns of the department row; Null stays Null.
struct FilaCajon
{
    QVariant secuencia;
    QVariant puerto;
    QVariant desvio;
};

Result<FilaCajon> leeFila(int idDepartamento)
{
    const auto r = data::lectura::fila(
        QStringLiteral(
            "SELECT SecuenciaCajon, PuertoCajon, ImpresoraDesvioCajon FROM Departamentos "
            "WHERE IdDepartamento = ? LIMIT 1"),
        { idDepartamento });
    if (!r.ok())
        return Result<FilaCajon>::failureOf(r);
    FilaCajon f;
    // An unknown department is not a failure: its three values stay invalid, which reads as Null.
    // On the serial road that means no pulse, and so a success.
    if (*r) {
        f.secuencia = (*r)->value(0);
        f.puerto = (*r)->value(1);
        f.desvio = (*r)->value(2);
    }
    return f;
}

QString textoDe(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// Shows the notice and returns the same text as a failure. Use it only for errors nobody has shown
// yet.
Status falla(const QString &motivo)
{
    common::MuestraAviso(motivo, kTitulo, QString());
    return Status::failure(motivo);
}

// The pulse as the drawer gets it; the notice when the list does not decode.
Result<QByteArray> pulso(QString &lista)
{
    auto bytes = common::DecodificaSecuencia(lista);
    if (!bytes.ok())
        common::MuestraAviso(bytes.error(), kTitulo, QString());
    return bytes;
}

Status CajonSerie(int idDepartamento)
{
    const auto fila = leeFila(idDepartamento);
    if (!fila.ok())
        return falla(fila.error());
    // No pulse defined: a success that leaves cCajon with its earlier value. The serial road does
    // not ask the payment method.
    if (fila->secuencia.isNull())
        return {};
    terminal::cCajon = fila->secuencia.toString();
    const auto bytes = pulso(terminal::cCajon);
    // pulso() has already shown the notice, so the error is passed on without falla(), which would
    // show it twice.
    if (!bytes.ok())
        return Status::failureOf(bytes);

    // A Null or unreadable port is no port: the drawer stays shut and the sale goes on.
    bool esNumero = false;
    // With a Null port toInt is not called and esNumero stays false; a text such as "COM1" also
    // leaves it false. Either way no port is opened, and the failure joins that of a port that
    // does not open.
    const int puerto = fila->puerto.isNull() ? 0 : fila->puerto.toInt(&esNumero);
    const QString nombre = textoDe(fila->puerto).trimmed();
    const Status escrito = esNumero
        ? platform::SerialPorts(terminal::rutaOrbanzaIni()).escribe(puerto, *bytes)
        : Status::failure(QStringLiteral("El puerto del cajón no es un número"));
    // The person sees only the port; the detail goes to the log and into the returned failure.
    if (!escrito.ok()) {
        qWarning("Cajón por puerto serie: %s", qUtf8Printable(escrito.error()));
        common::MuestraAviso(kPuerto + nombre, kTitulo, QString());
        return Status::failure(kPuerto + nombre + QStringLiteral(": ") + escrito.error());
    }
    return {};
}

// Whether the payment method keeps the drawer shut; only a charge outside the sales screen
// asks it.
Result<bool> formaPagoLoImpide(LlamadorCajon llamador, int idCodFormaPago, int idDepartamento)
{
    if (llamador == LlamadorCajon::PantallaVentas)
        return false;
    return data::NoAbrirCajonFormaPago(idCodFormaPago, idDepartamento);
}

// Writes the pulse as one quoted line and hands it to the printer while the person asks to
// retry. Given up, the file stays in the temporary folder.
Status enviaPulso(const QString &dispositivo)
{
    const auto bytes = pulso(terminal::cCajon);
    if (!bytes.ok())
        return Status::failureOf(bytes);
    const QString ruta = DevuelveFicheroTemporal();
    QFile f(ruta);
    if (ruta.isEmpty() || !f.open(QIODevice::WriteOnly))
        return falla(QStringLiteral("No se puede crear el fichero de impresión del cajón"));
    // The quotes and the line end are added around the decoded bytes: a pulse of 3 bytes makes a
    // file of 7.
    f.write(QByteArray(1, '"') + *bytes + QByteArray("\"\r\n"));
    // Closing flushes the buffer, so the file is complete when its path is handed over. Each retry
    // sends this same file again.
    f.close();
    printing::ReintentaImpresion(
        [&] { return EnviaFicheroEscrito(dispositivo, QStringLiteral("Orbanza"), ruta); },
        kTituloReintento);
    return {};
}

Status porImpresora(LlamadorCajon llamador, int idDepartamento, int idCodFormaPago)
{
    // Asked first, so a payment method that keeps the drawer shut costs no printer lookup and
    // shows no printer notice.
    const auto impide = formaPagoLoImpide(llamador, idCodFormaPago, idDepartamento);
    if (!impide.ok())
        return falla(impide.error());
    if (*impide)
        return {};
    const auto desvio = data::DptoDesvioImpCajon(idDepartamento);
    if (!desvio.ok())
        return falla(desvio.error());
    QString cadena;
    // With diversion on, only ImpresoraDesvioCajon counts: if it is empty the notice follows,
    // without falling back to the ticket printer.
    if (*desvio) {
        const auto fila = leeFila(idDepartamento);
        if (!fila.ok())
            return falla(fila.error());
        cadena = textoDe(fila->desvio);
    } else {
        const auto ticket = DevuelveImpresoraDpto(idDepartamento, 0);
        if (!ticket.ok())
            return falla(ticket.error());
        cadena = *ticket;
    }
    if (cadena.isEmpty()) {
        common::MuestraAviso(kSinImpresora, kTitulo, QString());
        return {};
    }
    // The system's default printer replaces the one found, but only after the check above: a
    // department without a printer does not get this far.
    const QString dispositivo = terminal::Param.lImpresoraPred != u"0"
        ? DispositivoImpresora(platform::RawPrinter::shared().defaultPrinter())
        : DispositivoImpresora(cadena);
    return enviaPulso(dispositivo);
}

// A page-printer department opens its drawer only through a diversion printer.
Status porImpresoraPaginas(LlamadorCajon llamador, int idDepartamento, int idCodFormaPago)
{
    const auto desvio = data::DptoDesvioImpCajon(idDepartamento);
    if (!desvio.ok())
        return falla(desvio.error());
    // Checked before the payment method: without diversion there is nothing to open, and that is a
    // success.
    if (!*desvio)
        return {};
    const auto impide = formaPagoLoImpide(llamador, idCodFormaPago, idDepartamento);
    if (!impide.ok())
        return falla(impide.error());
    if (*impide)
        return {};
    const auto fila = leeFila(idDepartamento);
    if (!fila.ok())
        return falla(fila.error());
    QString cadena;
    // The ticket printer is a fallback, looked up only when the department has a pulse. A filled
    // diversion printer replaces it below; with no pulse and no diversion printer the notice is
    // shown. lImpresoraPred is not consulted on this road.
    if (!textoDe(fila->secuencia).isEmpty()) {
        const auto ticket = DevuelveImpresoraDpto(idDepartamento, 0);
        if (!ticket.ok())
            return falla(ticket.error());
        cadena = *ticket;
    }
    if (!textoDe(fila->desvio).isEmpty())
        cadena = textoDe(fila->desvio);
    if (cadena.isEmpty()) {
        common::MuestraAviso(kSinImpresora, kTitulo, QString());
        return {};
    }
    return enviaPulso(DispositivoImpresora(cadena));
}

} // namespace

Status AbreCajonDpto(LlamadorCajon llamador, int idDepartamento, int idCodFormaPago)
{
    // Later prints read the flag as the drawer left it, whatever road it took.
    const auto laser = data::DptoTieneImpLaser(idDepartamento);
    // Must come before the choice of road, which reads the flag back through lLaserActual(). A
    // failed read does not stop the opening here.
    terminal::fijaLaser(laser.ok() ? *laser : QString());
    // The serial road goes first: when lVisor is not "0", the department's printers are not
    // considered.
    if (terminal::Param.lVisor != u"0")
        return CajonSerie(idDepartamento);
    if (terminal::lLaserActual() != u"1")
        return porImpresora(llamador, idDepartamento, idCodFormaPago);
    return porImpresoraPaginas(llamador, idDepartamento, idCodFormaPago);
}

} // namespace kuz::printing
