#include "customers/HojaProteccionDatos.h"

#include "printing/EnvioImpresora.h"
#include "printing/PerfilImpresora.h"
#include "printing/TrabajoTexto.h"
#include "printing/bill/ImprimePreticket.h"
#include "printing/ticket/DocumentoTexto.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QFile>

namespace kuz::customers {

using platform::Result;
using platform::Status;
using printing::TrabajoTexto;

Result<QByteArray> TextoHojaProteccionDatos(
    const HojaProteccionDatos &h, const QList<QByteArray> &texto)
{
    TrabajoTexto t;
    t.linea(TrabajoTexto::ansi(QStringLiteral("DNI       : ") + h.dni));
    t.linea(TrabajoTexto::ansi(QStringLiteral("Nombre    : ") + h.nombre));
    t.linea(TrabajoTexto::ansi(QStringLiteral("Apellidos : ") + h.apellidos));
    t.linea(TrabajoTexto::ansi(QStringLiteral("Email     : ") + h.email));
    t.linea(TrabajoTexto::ansi(QStringLiteral("Telf      : ") + h.movil));
    t.linea(TrabajoTexto::ansi(
        QStringLiteral("Fecha Nac.: ") + h.nacimiento.toString(QStringLiteral("dd/MM/yyyy"))));
    t.linea();
    const auto tamano = TrabajoTexto::size(1);
    if (!tamano.ok())
        return Result<QByteArray>::failureOf(tamano);
    for (const QByteArray &l : texto)
        t.linea(*tamano + l);
    const int lineas = printing::Perfil.nImpLineas;
    if (lineas == 0 || (terminal::activo(terminal::Param.l5000) && !terminal::lLeeDeTemporal))
        t.linea();
    if (lineas == 0)
        t.linea(printing::Perfil.cImpCorte.toLatin1());
    return t.bytes();
}

namespace {

// The file's lines as bytes: CR LF or LF, the last one with or without its end.
Result<std::optional<QList<QByteArray>>> leeTexto(const QString &ruta)
{
    using R = Result<std::optional<QList<QByteArray>>>;
    QFile f(ruta);
    if (!f.exists())
        return std::optional<QList<QByteArray>>();
    if (!f.open(QIODevice::ReadOnly))
        return R::failure(QStringLiteral("No se puede leer el texto de protección de datos ") + ruta
            + QStringLiteral(": ") + f.errorString());
    QList<QByteArray> lineas = f.readAll().split('\n');
    if (!lineas.isEmpty() && lineas.back().isEmpty())
        lineas.removeLast();
    for (QByteArray &l : lineas)
        if (l.endsWith('\r'))
            l.chop(1);
    return std::optional<QList<QByteArray>>(std::move(lineas));
}

} // namespace

Status ImprimeHojaProteccionDatos(const HojaProteccionDatos &h)
{
    // The bill's printer choice, from the sales screen's and the charge's toggles.
    printing::bill::Preticket p;
    p.nDpto = h.departamento;
    p.venta.codDpto = h.departamento;
    p.venta.segundaImpresora = h.segundaImpresoraVentas;
    p.cobro.segundaImpresora = h.segundaImpresoraCobro;
    auto cadena = printing::bill::ImpresoraPreticket(p);
    if (!cadena.ok())
        return Status::failureOf(cadena);
    // Its own notice tells a missing profile; the sheet goes on with the profile it had. No
    // printer asks for no profile, and the sheet is then not sent, without a word.
    if (!cadena->isEmpty())
        (void)printing::CargaImpresora(h.departamento, *cadena);
    const QString dispositivo
        = cadena->isEmpty() ? QString() : printing::DispositivoImpresora(*cadena);

    auto texto = leeTexto(terminal::Param.lRutaRegistroEntrada);
    if (!texto.ok())
        return Status::failureOf(texto);
    if (!texto->has_value())
        return {};
    auto bytes = TextoHojaProteccionDatos(h, **texto);
    if (!bytes.ok())
        return Status::failureOf(bytes);
    TrabajoTexto t;
    t.anade(*bytes);

    if (dispositivo.isEmpty() || h.sinImpresion) {
        printing::ticket::PrevisualizaTicketTexto(t);
        return {};
    }
    // One copy whatever the profile says; the sender shows the preview first.
    auto enviado = printing::ticket::EnviaTicketTexto(t, { *cadena, dispositivo }, 1);
    if (!enviado.ok())
        return Status::failureOf(enviado);
    return {};
}

} // namespace kuz::customers
