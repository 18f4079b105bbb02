/*
 * Holds the steps that the page-printed bills share, from choosing the printer to closing or
 * dropping the document. The open document is owned by the global ObjImpresion; a HojaCuenta only
 * borrows it, together with its line count and limit. PerfilCuentaPagina has to run before
 * AbreHojaCuenta, because the line limit comes from the loaded profile, and AbreHojaCuenta before
 * any page jump, because it sets the margins the jump returns to. Failures come back as a Status,
 * and TerminaCuentaFallida turns one into a dropped document, an error row and a notice.
 */
#include "printing/bill/PaginaCuenta.h"

#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/tira/Operaciones.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Codepage.h"
#include "platform/core/Paths.h"
#include "platform/printing/RawPrinter.h"
#include "printing/FicheroPie.h"
#include "printing/ImpresorasDpto.h"
#include "printing/PerfilImpresora.h"
#include "printing/TrabajoTexto.h"
#include "printing/bill/CalculosPago.h"
#include "printing/bill/ImprimePreticket.h"
#include "printing/bill/PagosPagina.h"
#include "printing/bill/PiezasPie.h"
#include "printing/bill/PreticketNuevoPiezas.h"
#include "printing/page/ImagenPagina.h"
#include "printing/page/ImpresionPagina.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QStringDecoder>

#include <algorithm>

namespace kuz::printing::bill {

using platform::Importe;
using platform::Result;
using platform::Status;

void FilaPagina(DispositivoPagina &d, std::initializer_list<ItemPagina> items)
{
    for (const ItemPagina &i : items)
        ImprimeTexto(d, i.texto, QString::fromLatin1(i.alineacion), i.x, i.avanza);
}

// Takes a decimal comma or point: "2,5" gives 2.5. Text that is no number gives `porDefecto`, and
// so does one with a thousands mark, since "1.234,5" becomes "1.234.5".
double NumeroParametroPagina(const QString &valor, double porDefecto)
{
    bool ok = false;
    const double v = QString(valor).replace(u',', u'.').trimmed().toDouble(&ok);
    return ok ? v : porDefecto;
}

// Keeps what stands before the first semicolon, or the whole string when there is none.
QString DispositivoDeImpresora(const QString &impresora)
{
    const qsizetype i = impresora.indexOf(u';');
    return i < 0 ? impresora : impresora.left(i);
}

// Tabs and line breaks go too, so a text has to be split into rows before it comes here.
QString SinControlPagina(QString t)
{
    t.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    return t;
}

QStringList FilasDeTrabajo(const TrabajoTexto &j)
{
    QStringDecoder cp1252("windows-1252");
    QStringList filas = QString(cp1252(j.bytes())).split(QStringLiteral("\r\n"));
    // A job that ends in a line break leaves an empty piece after it: "A\r\nB\r\n" splits into
    // "A", "B" and "". Only that last one is removed; blank rows in between are kept as spacing.
    if (!filas.isEmpty() && filas.back().isEmpty())
        filas.removeLast();
    for (QString &f : filas)
        f = SinControlPagina(f);
    return filas;
}

void LogoCuentaPagina(DispositivoPagina &d)
{
    if (!terminal::activo(terminal::Param.lImprimeEMF))
        return;
    // A relative path is taken from the program folder; an absolute one stays as it is.
    const QString ruta
        = QDir(platform::Paths::programFolder())
              .absoluteFilePath(platform::Paths::map(terminal::Param.lRutaImagenEMF));
    PintaImagenPagina(d, ruta, 0, 0, NumeroParametroPagina(terminal::Param.lAnchoImagenEMF),
        NumeroParametroPagina(terminal::Param.lAltoImagenEMF), "Logo de la cuenta");
}

void ImagenPieCuentaPagina(DispositivoPagina &d)
{
    if (!terminal::activo(terminal::Param.lRutaImagenPieTicket))
        return;
    const QString ruta
        = QDir(platform::Paths::programFolder())
              .absoluteFilePath(platform::Paths::map(terminal::Param.lRutaImagenPieTicket));
    // lTopImagenPie is the horizontal position and lLeftImagenPie the vertical one.
    PintaImagenPagina(d, ruta, NumeroParametroPagina(terminal::Param.lTopImagenPie),
        NumeroParametroPagina(terminal::Param.lLeftImagenPie),
        NumeroParametroPagina(terminal::Param.lAnchoImagenPie),
        NumeroParametroPagina(terminal::Param.lAltoImagenPie), "Imagen de pie de la cuenta");
}

Status SaltaPaginaCuenta(HojaCuenta &h)
{
    // If the new page fails, the count and the position stay as they were.
    if (Status st = NuevaPagina(*h.d); !st.ok())
        return st;
    // The logo is repeated on every page this opens; the foot image is drawn only by
    // PreparaPaginaCuenta, on the first.
    LogoCuentaPagina(*h.d);
    h.d->setCurrentX(nMargenIzquierdo);
    h.d->setCurrentY(nMargenSuperior);
    // The count restarts at 1, so with a limit of 40 the next jump by count comes 39 steps later.
    h.contador = 1;
    return {};
}

Status AntesDeLineaCuenta(HojaCuenta &h)
{
    // A limit of 0 means no count limit; only the height check below then turns the page.
    if (h.limite > 0 && h.contador >= h.limite)
        return SaltaPaginaCuenta(h);
    // Tests the bottom edge of the line about to be written, so that it is not cut at the foot of
    // the page.
    if (h.d->currentY() + h.d->textHeight() > kFondoImprimibleCuenta)
        return SaltaPaginaCuenta(h);
    return {};
}

int LineasPrimeraPaginaLaser(int nImpLineas, int nCabecera)
{
    // With 60 lines and a header of 5 the page takes 55. With 3 and 5 it takes 1, because a result
    // of 0 or less would read as "no limit" in AntesDeLineaCuenta. A profile without a line count
    // gives 0 on purpose.
    return nImpLineas > 0 ? std::max(1, nImpLineas - nCabecera) : 0;
}

std::vector<TextoPie> GraciasLaser(const QString &idiomaHuesped)
{
    const auto &P = terminal::Param;
    const QString perfil = Perfil.cImpTextoGracias;
    if (P.lWostrin == QLatin1String("1") || P.lGracias == QLatin1String("0"))
        return {};
    // Comes before the language checks, so the profile's text wins over the guest's language.
    if (P.lGracias == QLatin1String("2"))
        return { { perfil, 2.5, "I" } };
    if (idiomaHuesped == QLatin1String("1"))
        return { { QStringLiteral("    GRACIAS POR SU VISITA"), 0, "I" } };
    if (idiomaHuesped == QLatin1String("2"))
        return { { QStringLiteral("    THANKS FOR YOUR VISIT"), 0, "I" } };
    // A guest with any other language gets no thanks at all; the rules below are only for bills
    // without a known language.
    if (!idiomaHuesped.isEmpty())
        return {};
    if (terminal::activo(P.lRestPelmok))
        return { { perfil, 2.5, "I" } };
    if (P.lLaser != QLatin1String("1"))
        return { { QStringLiteral("GRACIAS POR SU VISITA"), 0, "I" } };
    // The three languages need lLaser at "1" as well; with another value the rule above has
    // already returned the single line.
    if (P.lGracias == QLatin1String("3"))
        return { { QStringLiteral("Gràcies per la seva visita"), 4.5, "TC" },
            { QStringLiteral("Gracias por su visita"), 4.5, "TC" },
            { QStringLiteral("Thanks for your visit"), 4.5, "TC" } };
    // The profile's empty thanks is replaced in memory, until the next profile load.
    if (Perfil.cImpTextoGracias.isEmpty())
        Perfil.cImpTextoGracias = QStringLiteral("      Gracias por su visita");
    return { { Perfil.cImpTextoGracias, 2.5, "I" } };
}

Result<QString> ImpresoraCuentaLaser(int dpto, bool segundaCobro, int selectorSegunda)
{
    struct Regla
    {
        bool (*aplica)(bool segundaCobro);
        Result<QString> (*impresora)(int dpto, int selectorSegunda);
    };
    // The rules are tried from top to bottom and the first that applies gives the printer, so
    // their order is their priority. The last one always applies, which keeps the return after the
    // loop from being reached.
    static constexpr Regla reglas[] = {
        { [](bool) {
             return terminal::activo(terminal::Param.lSertolu) && terminal::nPideFactura == 1;
         },
            [](int d, int) { return DevuelveImpresoraDpto(d, 1); } },
        { [](bool segunda) { return segunda; },
            [](int d, int selector) { return DevuelveImpresoraDpto(d, selector); } },
        { [](bool) { return terminal::activo(terminal::Param.lImpDptoAll); },
            [](int, int) { return DevuelveImpresoraDpto(terminal::Param.nCodDpto, 0); } },
        { [](bool) { return terminal::activo(terminal::Param.lImpresoraPred); },
            [](int, int) {
                return Result<QString>(platform::RawPrinter::shared().defaultPrinter());
            } },
        { [](bool) { return true; }, [](int d, int) { return DevuelveImpresoraDpto(d, 0); } },
    };
    for (const Regla &r : reglas)
        if (r.aplica(segundaCobro))
            return r.impresora(dpto, selectorSegunda);
    return QString();
}

Result<std::unique_ptr<DispositivoPagina>> AbrePaginaCuenta(
    const AbrePaginaPreticket &abrePagina, const QString &impresora)
{
    // The replacement page gets the whole printer string, the real printer only the part before
    // the semicolon.
    if (abrePagina)
        return abrePagina(impresora);
    return AbreImpresoraPagina(DispositivoDeImpresora(impresora), QStringLiteral("Orbanza"));
}

int PreparaPaginaCuenta(DispositivoPagina &d)
{
    FuentePagina fuente;
    fuente.nombre = terminal::Param.lTipoLetraLaser.trimmed().isEmpty()
        ? QStringLiteral("Tahoma")
        : terminal::Param.lTipoLetraLaser.trimmed();
    // A size that cannot be read becomes 9, and the check below does the same for 0 or a negative
    // one.
    fuente.tamano = NumeroParametroPagina(terminal::Param.lTamañoLetraLaser, 9);
    if (fuente.tamano <= 0)
        fuente.tamano = 9;
    d.setFuente(fuente);
    nMargenSuperior = terminal::Param.nCabecera;
    nMargenIzquierdo = terminal::Param.nMargenIzq;
    d.setCurrentX(nMargenIzquierdo);
    d.setCurrentY(nMargenSuperior);
    if (terminal::activo(terminal::Param.lBandejaImpresion))
        d.setBandeja(terminal::Param.lNumeroBandeja.trimmed().toInt());
    LogoCuentaPagina(d);
    ImagenPieCuentaPagina(d);
    // The header setting serves twice: as the top margin above and here as the lines taken off the
    // profile's count.
    return LineasPrimeraPaginaLaser(Perfil.nImpLineas, terminal::Param.nCabecera);
}

Result<NumeroPreticket> NumeraCuentaPagina(
    const OrigenPreticket &origen, int codDpto, int camarero, LineasPreticket &lineas)
{
    Numeracion num;
    num.contadorDpto = codDpto;
    num.camarero = camarero;
    num.albaran = terminal::activo(terminal::Param.PreFactura) && terminal::lEsAlbaran;
    auto numerado = NumeraPreticket(terminal::ConexionBD(), origen, num, lineas);
    // On a failure or an empty table the terminal's numbers stay as they are; the caller tells an
    // empty table by `lineas.filas`.
    if (!numerado.ok() || lineas.filas.empty())
        return numerado;
    terminal::nAlbaran = numerado->albaran;
    if (!numerado->esAlbaran)
        terminal::nTiquetActual = numerado->tiquet;
    return numerado;
}

OrigenPreticket OrigenCuentaLaser(int dpto, const QString &mesa)
{
    OrigenPreticket o;
    o.departamento = dpto;
    o.mesa = mesa;
    o.staging = terminal::lLeeDeTemporal;
    o.ordenPlatos = terminal::activo(terminal::Param.lOrdenarArticulosTicketxOrden);
    o.ordenPlatosStaging = o.ordenPlatos;
    o.ordenFamilia = terminal::activo(terminal::Param.lOrdenaArticulosxFamiliaOrden);
    // The order by family overrides the order by dish, for the open table and for the staging
    // copy. `filasPorOrden` copies the outcome, so it has to be set after this.
    if (terminal::Param.lOrdenaArticulosxFamiliaOrden == QLatin1String("1"))
        o.ordenPlatos = o.ordenPlatosStaging = false;
    o.filasPorOrden = o.ordenPlatos;
    return o;
}

Result<double> PerfilCuentaPagina(int dptoPerfil, int codDpto, const QString &impresora)
{
    // A failed profile load ends the bill here, while the standard bill goes on without it. The
    // profile is that of `dptoPerfil`, the VAT below that of `codDpto`.
    auto perfil = CargaImpresora(dptoPerfil, impresora);
    if (!perfil.ok())
        return Result<double>::failureOf(perfil);
    if (impresora.trimmed().isEmpty())
        return Result<double>::failure(
            QStringLiteral("El departamento %1 no tiene impresora para la cuenta").arg(codDpto));
    return data::DevuelveIva(codDpto, false);
}

Status PendienteCuentaLaser(const LineasPreticket &lineas, Importe importe, int tipoFp0,
    Llamador origen, int codDpto, const std::function<void()> &refrescaMesas)
{
    // Needs at least one row: callers must have left on an empty table before this.
    const QVariant fp0 = lineas.filas.front().value(QStringLiteral("Fp0"));
    PagoPendientePagina pendiente;
    pendiente.origen = origen;
    pendiente.codDpto = codDpto;
    pendiente.staging = terminal::lLeeDeTemporal;
    // The rows read when numbering, so a line booked since then is not marked.
    pendiente.ids = lineas.ids;
    pendiente.importe = importe;
    pendiente.fp0 = fp0.isNull() ? 0 : fp0.toInt();
    pendiente.tipoFp0 = tipoFp0;
    pendiente.refrescaMesas = refrescaMesas;
    return GuardaPagoPendientePagina(pendiente);
}

Result<DispositivoPagina *> AbreDocumentoCuenta(
    const AbrePaginaPreticket &abrePagina, const QString &impresora)
{
    // A document still open from an earlier bill is dropped before its place is taken.
    if (ObjImpresion)
        ObjImpresion->killDoc();
    auto abierta = AbrePaginaCuenta(abrePagina, impresora);
    if (!abierta.ok())
        return Result<DispositivoPagina *>::failureOf(abierta);
    ObjImpresion = std::move(abierta.value());
    // The pointer is only lent: it holds until ObjImpresion is replaced by the next document.
    return ObjImpresion.get();
}

Status TerminaDocumentoCuenta(DispositivoPagina &d, bool noImpresion)
{
    // Dropping the page with printing turned off counts as success.
    if (noImpresion) {
        d.killDoc();
        return {};
    }
    return FinDocumento(d);
}

Status AbreHojaCuenta(
    HojaCuenta &h, const AbrePaginaPreticket &abrePagina, const QString &impresora)
{
    auto d = AbreDocumentoCuenta(abrePagina, impresora);
    if (!d.ok())
        return Status::failureOf(d);
    // The sheet is filled in only once the document is open; `contador` is left to the caller.
    h.d = *d;
    h.limite = PreparaPaginaCuenta(**d);
    return {};
}

HuespedCuenta HuespedCuentaLaser(const QSqlRecord &primera, int dpto)
{
    HuespedCuenta h;
    const QVariant habitacion = primera.value(QStringLiteral("Habitacion"));
    // With this connection the name comes from the row itself and no language is looked up;
    // otherwise both are asked of the hotel by room, if the row has one.
    if (terminal::RutasHotelEnCurso().conexionFrontSQL) {
        const QVariant nom0 = primera.value(QStringLiteral("Nom0"));
        if (!nom0.isNull())
            h.nombre = nom0.toString();
    } else if (!habitacion.isNull()) {
        h.nombre = hotel::NombreHuespedHabitacion(habitacion.toString(), dpto);
        h.idioma = hotel::IdiomaHabitacion(habitacion.toString(), dpto);
    }
    return h;
}

void TerminaCuentaFallida(const QString &mesa, const Status &fallo)
{
    // The document is dropped first, so nothing half drawn is printed while the notice waits. An
    // error row that cannot be written goes to the log and does not hold back the notice.
    if (ObjImpresion)
        ObjImpresion->killDoc();
    if (const Status log = data::registraErrorOperacion(
            terminal::ConexionBD(), fallo.code(), fallo.error(), terminal::nTiquetActual, 0);
        !log.ok())
        qWarning("%s", qPrintable(log.error()));
    AvisaCuentaNoImpresa(mesa, fallo);
}

} // namespace kuz::printing::bill
