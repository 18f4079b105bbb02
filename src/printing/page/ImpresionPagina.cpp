/*
 * Turns the layouts' centimetre positions into calls on a DispositivoPagina, and picks which
 * device a printer string gets: a PDF in the spool or a sheet painter on a CUPS queue. The drawing
 * functions take the device as an argument and share with the layouts only the left margin, which
 * is per thread and read at each call, so it must be set before drawing. Opening hands the device
 * to the caller and leaves ObjImpresion alone; the reset clears that and the margins.
 */
#include "printing/page/ImpresionPagina.h"

#include "platform/printing/RawPrinter.h"
#include "printing/EnvioImpresora.h"
#include "printing/page/ImpresoraPagina.h"
#include "printing/page/PdfPagina.h"
#include "terminal/TerminalParams.h"

namespace kuz::printing {

using platform::RawPrinter;
using platform::Result;
using platform::Status;

namespace {

// The sheet's width as the layouts count it; centred texts use a half centimetre more.
constexpr double kAnchoHoja = 21.0;
constexpr double kAnchoCentrado = 21.5;

// The width as the sum of each character measured alone: the layouts' columns were set
// against this figure, not the width of the whole text.
double anchoPorCaracteres(const DispositivoPagina &d, const QString &texto)
{
    double ancho = 0;
    // A surrogate pair is measured as one character and its second half skipped; a lone surrogate
    // is measured by itself.
    for (qsizetype i = 0; i < texto.size(); ++i) {
        qsizetype n = 1;
        if (texto.at(i).isHighSurrogate() && i + 1 < texto.size()
            && texto.at(i + 1).isLowSurrogate())
            n = 2;
        // A view of the character, not a copy: listings measure millions of them.
        ancho += d.textWidth(QString::fromRawData(texto.constData() + i, n));
        i += n - 1;
    }
    return ancho;
}

} // namespace

void ImprimeTexto(DispositivoPagina &dispositivo, const QVariant &texto, QString &alineacion,
    double x, bool avanzaLinea)
{
    if (alineacion.isEmpty())
        alineacion = QStringLiteral("I");
    // Taken before printing, because print moves currentY down and the last step may have to put
    // it back.
    const double y = dispositivo.currentY();
    const QString t = texto.toString();
    const double m = nMargenIzquierdo;
    bool conocida = true;
    if (alineacion == u"I") {
        dispositivo.setCurrentX(m + x);
    } else {
        // Measured only for codes that need the width; "I" skips the cost.
        const double w = anchoPorCaracteres(dispositivo, t);
        // With a margin of 1, a text 4 cm wide and an "n" of 0.2, the left edge falls at 20.5 / 2
        // - 4.2 / 2 = 8.15 cm.
        if (alineacion == u"C")
            dispositivo.setCurrentX(
                (kAnchoCentrado - m) / 2 - (w + dispositivo.textWidth(QStringLiteral("n"))) / 2);
        else if (alineacion == u"D")
            dispositivo.setCurrentX(kAnchoHoja - w);
        else if (alineacion == u"TC")
            dispositivo.setCurrentX(m + x - w / 2);
        else if (alineacion == u"TD")
            dispositivo.setCurrentX(m + x - w);
        else
            conocida = false;
    }
    if (conocida)
        dispositivo.print(t, alineacion);
    if (!avanzaLinea)
        dispositivo.setCurrentY(y);
}

void ImprimeTexto(DispositivoPagina &dispositivo, const QVariant &texto, const QString &alineacion,
    double x, bool avanzaLinea)
{
    // The other overload may write "I" into its code, so it gets a copy.
    QString codigo = alineacion;
    ImprimeTexto(dispositivo, texto, codigo, x, avanzaLinea);
}

void ImprimeLinea(DispositivoPagina &dispositivo, double xDesde, double xHasta, double alto)
{
    const double y = dispositivo.currentY();
    dispositivo.line(nMargenIzquierdo + xDesde, y, kAnchoHoja - xHasta, y + alto);
    // currentY is read again instead of using y, since line() has already moved it to the foot of
    // the box.
    dispositivo.setCurrentY(dispositivo.currentY() + alto + 0.01);
}

Status FinDocumento(DispositivoPagina &dispositivo)
{
    return dispositivo.endDoc();
}

Status NuevaPagina(DispositivoPagina &dispositivo)
{
    return dispositivo.newPage();
}

double TamanoLineaLaser()
{
    return terminal::Param.lTamañoLineaLaser == 0 ? 5.0 : terminal::Param.lTamañoLineaLaser;
}

Result<std::unique_ptr<DispositivoPagina>> AbreImpresoraPagina(
    const QString &impresora, const QString &nombreDoc)
{
    using R = Result<std::unique_ptr<DispositivoPagina>>;
    RawPrinter &raw = RawPrinter::shared();
    QString nombre = DispositivoImpresora(impresora).trimmed();
    // Trimming comes before the test, so a name of blanks also falls back to the default printer.
    if (nombre.isEmpty())
        nombre = DispositivoImpresora(raw.defaultPrinter()).trimmed();
    if (nombre.isEmpty())
        return R::failure(QStringLiteral("No hay ninguna impresora predeterminada"));
    const auto route = raw.resolve(nombre);
    if (!route)
        return R::failure(QStringLiteral("La impresora «%1» no está configurada").arg(nombre));
    if (route->kind == RawPrinter::Kind::Spool) {
        auto ruta = raw.newSpoolFile(nombre, nombreDoc, QStringLiteral("pdf"));
        if (!ruta)
            return R::failureOf(ruta);
        return std::unique_ptr<DispositivoPagina>(std::make_unique<PdfPagina>(*ruta, nombreDoc));
    }
    // A page printer is a CUPS queue: the route's queue, or the name itself.
    const QString cola = route->kind == RawPrinter::Kind::Cups ? route->target : nombre;
    // A route that is neither spool nor CUPS arrives here with its own name, and fails unless a
    // printer of exactly that name exists.
    auto impresora_ = ImpresoraPagina::cola(cola, nombreDoc);
    if (!impresora_)
        return R::failureOf(impresora_);
    return std::unique_ptr<DispositivoPagina>(std::move(impresora_.value()));
}

void ReiniciaImpresionPagina()
{
    // Reaches only the calling thread's printer and margins. A document still open on that printer
    // is cancelled as the device is destroyed.
    ObjImpresion.reset();
    nMargenSuperior = 0;
    nMargenIzquierdo = 0;
}

} // namespace kuz::printing
