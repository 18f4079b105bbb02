/*
 * Writes the end of a bill and delivers the finished job to the printer and to outside programs.
 * EscribeSinPagoPreticket adds the lines of a table with no recorded payment, and
 * EscribePiePreticket adds discount, tips, signatures, thanks, logo and paper feed to `p.trabajo`.
 * EnviaPreticket then writes the print file and sends it, obeying `sinEnvio` and `logoPieImagen`,
 * which the foot may have set, so the foot has to come first. FicheroCuenta and EnviaFicheroCuenta
 * split that delivery into two steps, for callers that need the file's path and choose the copies
 * themselves.
 */
#include "printing/bill/SeccionPie.h"
#include "printing/FicheroPie.h"

#include "common/Avisos.h"
#include "common/Numeros.h"
#include "common/Secuencias.h"
#include "common/Traduce.h"
#include "data/lookups/FormasPago.h"
#include "printing/ComprobacionImpresora.h"
#include "printing/EnvioImpresora.h"
#include "printing/PerfilImpresora.h"
#include "printing/ProgramasExternos.h"
#include "printing/bill/ComunPreticket.h"
#include "printing/bill/PreticketAntiguo.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>

namespace kuz::printing::bill {

namespace {

// Text in the printer's code page; control codes are written as their bytes apart.
QByteArray A(const QString &texto)
{
    return TrabajoTexto::textoCargado(texto);
}
QByteArray A(const char *utf8)
{
    return TrabajoTexto::textoCargado(QString::fromUtf8(utf8));
}
QByteArray R(const QByteArray &valor, int ancho)
{
    return TrabajoTexto::fit(valor, QStringLiteral("D"), ancho);
}
QByteArray L(const QByteArray &valor, int ancho)
{
    return TrabajoTexto::fit(valor, QStringLiteral("I"), ancho);
}
QByteArray F(Importe valor, const char *mascara)
{
    return A(FormatoMascara(valor, QLatin1String(mascara)));
}
QByteArray F(double valor, const char *mascara)
{
    return A(FormatoMascara(valor, QLatin1String(mascara)));
}
// The box drawn round a signature, in the printer's own line characters.
QByteArray cajaArriba()
{
    // The corners are added as raw bytes, without going through A(), and both edges start after 6
    // blanks so that they line up.
    return blancos(6) + char(0xDA) + raya(25) + char(0xBF);
}
QByteArray cajaAbajo()
{
    return blancos(6) + char(0xC0) + raya(25) + char(0xD9);
}

// An amount of the first row; Null (or anything unreadable) counts as 0.
Importe importeDe(const Preticket &p, const char *columna)
{
    // primera() needs a row, so an empty table is answered here with 0.
    if (p.lineas.filas.empty())
        return {};
    return Importe::fromVariant(p.primera().value(QLatin1String(columna)), Importe())
        .valueOr(Importe());
}
QString textoDe(const Preticket &p, const char *columna)
{
    // A table without rows and a Null column both give an empty text.
    return p.lineas.filas.empty() ? QString()
                                  : p.primera().value(QLatin1String(columna)).toString();
}

// An amount typed or shown in a dialog, as the terminal writes it.
Importe importeTexto(const QString &texto)
{
    // A number outside what Importe can hold counts as 0.
    return Importe::fromDouble(common::ConvierteNumero(texto)).valueOr(Importe());
}
// A money amount scaled by a VAT factor, held exactly to the ten-thousandth.
Importe porFactor(Importe valor, double factor)
{
    return Importe::fromDouble(valor.toDouble() * factor).valueOr(Importe());
}

// The table discount's label, from the charging dialog's discount captions.
QByteArray etiquetaDescuento(const Preticket &p)
{
    // The captions count as numbers, and a value of 1 marks the discount as chosen. Food is tested
    // before drink, so with both at 1 the food label prints.
    if (common::ConvierteNumero(p.cobro.captionComida) == 1)
        return A("Descuento Comida :");
    if (common::ConvierteNumero(p.cobro.captionBebida) == 1)
        return A("Descuento Bebida :");
    if (terminal::Param.lActivadoOfertasPromocion != 0)
        return traducido("         Descuento :", 2);
    return A("         Descuento :");
}

// Prints one of two layouts. With lFirmaPreticket every bill gets the signature block; without it
// only a table close with a guest name does.
void firmas(Preticket &p, const Tamanos &t)
{
    TrabajoTexto &j = p.trabajo;
    const bool sinNombre = terminal::Param.lFirma == u"0" && terminal::Param.lYevro == u"0";
    if (terminal::activo(terminal::Param.lFirmaPreticket)) {
        j.linea(t.normal);
        // lFenko "1" leaves out this box, while the tips, name and room lines below still follow
        // their own switches.
        if (terminal::Param.lFenko != u"1") {
            j.linea(t.normal + blancos(6) + traducido("Firma/Signature:"));
            j.linea(t.normal + cajaArriba());
            j.linea();
            // With no name lines to follow, the box is one line taller: 4 lines inside instead of
            // 3.
            if (sinNombre)
                j.linea();
            j.linea().linea();
            j.linea(t.normal + cajaAbajo());
        }
        // In this layout the tips line is left out on a table close; in the other one it does not
        // depend on the close.
        if (terminal::activo(terminal::Param.lTicketconTips) && !p.staging)
            j.linea(t.normal + blancos(30) + A("Propina/Tips:_____")).linea().linea();
        j.linea();
        if (!sinNombre) {
            j.linea(t.normal + blancos(3) + A("Nombre/Name :___________________________________"));
            j.linea();
            j.linea(t.normal + blancos(3) + A("Hab/Room    :_____"));
            j.linea();
        }
        // Ends the first layout, so that tips and signature are not printed twice.
        return;
    }
    if (terminal::activo(terminal::Param.lTicketconTips))
        j.linea(t.normal + blancos(30) + A("Propina/Tips:_____")).linea().linea();
    // The guest name is filled by the payments section from the first invitation slot, so that
    // section has to run before the foot.
    if (!p.cNombreHuesped.isEmpty() && p.staging) {
        // A room guest signs the charge.
        j.linea(t.normal + blancos(6) + traducido("Firma/Signature:"));
        j.linea();
        j.linea(t.normal + cajaArriba());
        j.linea();
        // A blank line takes the place of the room line, so the box keeps its height of 4 lines.
        j.linea(sinNombre ? QByteArray() : blancos(40) + A("Hab:_____"));
        j.linea().linea();
        j.linea(t.normal + cajaAbajo());
    }
}

void gracias(Preticket &p, const Tamanos &t)
{
    // The first setting that applies wins: none at all, then the two fixed texts, then the guest's
    // language, the laser printer's text and finally the default.
    if (terminal::Param.lWostrin == u"1" || terminal::Param.lGracias == u"0")
        return;
    QByteArray texto;
    if (terminal::Param.lGracias == u"1")
        texto = A(terminal::cIdioma1);
    else if (terminal::Param.lGracias == u"2")
        texto = A(terminal::cIdioma2);
    else if (!p.cIdiomaHuesped.isEmpty())
        return; // the guest's language has its own thanks
    else if (terminal::lLaserActual() == u"1")
        texto = A(Perfil.cImpTextoGracias);
    else
        texto = A("    GRACIAS POR SU VISITA");
    p.trabajo.linea(t.grande + texto);
    p.trabajo.linea();
}

} // namespace

// Covers bills net of VAT whose first slot is empty; a bill with a payment, with lTIncluido "1" or
// with VAT included leaves here with its total untouched.
Status EscribeSinPagoPreticket(Preticket &p)
{
    if (importeDe(p, "Imp0") != Importe() || terminal::Param.lTIncluido == u"1" || p.nFactorIva > 1)
        return {};
    // The total is set again from the sale before the currency is looked at, so it changes even
    // when no line prints.
    p.nTotalPreticket = p.venta.total;
    if (p.dtoClub != Importe())
        p.nTotalPreticket -= p.dtoClub;

    auto t = tamanos();
    if (!t.ok())
        return Status::failureOf(t);
    TrabajoTexto &j = p.trabajo;
    if (terminal::cMonedaDpto == u"EUR" || terminal::cMonedaDpto == u"EUI") {
        // In euros only an invitation billed at cost, with a total above 0, has something to
        // print: who authorised it and its kind.
        if (p.nTotalPreticket <= Importe() || terminal::Param.lInviCoste == u"0"
            || p.nTipoPago != 3)
            return {};
        const QString nom = textoDe(p, "Nom0");
        j.linea(t->normal + blancos(5)
            + j.oem(QStringLiteral("Aut ") + textoDe(p, "Hab0") + nom.left(1) + nom.mid(2, 2)
                + QChar(u' ') + nom.mid(4)));
        // at() needs an existing position, so a name of fewer than 3 characters gets a null
        // character, which matches no kind.
        const QChar clase = nom.size() > 2 ? nom.at(2) : QChar();
        const char *motivo = clase == u'B' ? "Bono Personal"
            : clase == u'I'                ? "Invitacion"
            : clase == u'P'                ? "Pruebas Menú"
                                           : nullptr;
        if (motivo)
            j.linea(t->normal + blancos(5) + A(motivo));
    } else if (terminal::cMonedaDpto == u"PTA") {
        // The bold-on codes are left on: the printer keeps that mode for what follows.
        const QByteArray impuesto = A(terminal::Param.cImpuesto.trimmed());
        // Here the factor is the bare VAT rate: 1000 at 0.07 prints a subtotal of 1000, then 7.00%
        // and 70, then 1070 with tax included.
        const Importe total = p.nTotalPreticket;
        j.linea(blancos(11) + A("Sub   Total        :") + R(F(total, "#,0"), 21));
        j.linea(blancos(11) + L(impuesto, 8) + A(" (") + R(F(p.nFactorIva * 100, "0.00"), 5)
            + A("%)  :") + R(F(porFactor(total, p.nFactorIva), "#,0"), 21));
        j.linea(blancos(11) + Perfil.cImpNegrillaON.toLatin1() + A(" Pts  ") + L(impuesto, 5)
            + A(" Incl.  :") + R(F(porFactor(total, p.nFactorIva + 1), "#,0"), 21));
    }
    return {};
}

// Adds its blocks in printing order. A failure returns at once and leaves the lines already added
// in the job.
Status EscribePiePreticket(Preticket &p)
{
    auto tam = tamanos();
    if (!tam.ok())
        return Status::failureOf(tam);
    const Tamanos &t = *tam;
    TrabajoTexto &j = p.trabajo;

    // The amount is `p.nImportePago` as the last payment slot left it.
    if ((p.venta.bTarifa[2] && terminal::Param.lTIncluido == u"1")
        || terminal::cHabitacionAllInc == u"S")
        j.linea(blancos(5) + A("Forma de Pago: All Inclusive") + R(F(p.nImportePago, "0.00"), 19));

    // `dto` is a percentage, not an amount: the value prints with a % sign after it.
    if (p.dto > 0) {
        j.linea();
        j.linea(t.normal + blancos(11) + etiquetaDescuento(p) + R(F(p.dto, "0.00"), 21) + '%');
        j.linea();
    }

    const Importe tips = importeDe(p, "Tips");
    if (tips > Importe()) {
        j.linea();
        j.linea(
            t.normal + blancos(11) + traducido("Otros Servicios   : ") + R(F(tips, "0.00"), 21));
        j.linea();
    }

    j.linea();

    if (p.staging && terminal::activo(terminal::Param.lTextoDevolucion)
        && common::ConvierteNumero(p.cobro.recibido) != 0) {
        // Both figures print as the charging dialog's text, without being formatted again.
        j.linea(t.normal + blancos(5) + A("Recibido: ") + A(p.cobro.recibido) + A("   ")
            + A("Devolución: ") + A(p.cobro.cambio));
        j.linea();
    }

    if (terminal::lDtoAbonadoAplicado) {
        j.linea(t.normal + blancos(5) + A(" * Menú Gratis * "));
        j.linea();
    }

    if (terminal::activo(terminal::Param.lDonativo)
        && common::ConvierteNumero(p.cobro.donativo) != 0) {
        // Outside a table close the donation shows as 1 and adds 1 to the last payment.
        const Importe uno = Importe::fromUnits(Importe::kEscala);
        // With a last payment of 30.00, a donation of "2" at a table close gives 32.00; outside a
        // close the result is 31.00 whatever was typed.
        const Importe total
            = p.staging ? importeTexto(p.cobro.donativo) + p.nImportePago : p.nImportePago + uno;
        j.linea(t.normal + blancos(2) + A(terminal::cTextoDonativo) + A(": ")
            + (p.staging ? A(p.cobro.donativo) : F(uno, "0.00")));
        j.linea(t.normal + raya());
        // The size codes count in the 9 columns of the total.
        j.linea(t.normal + blancos(25) + A("Importe TOTAL: ") + R(t.grande + F(total, "0.00"), 9));
        j.linea(t.normal + raya());
    }

    // This block brings its own name line and box; firmas() leaves its box out when lFenko is "1".
    if (terminal::activo(terminal::Param.lFenko) && !p.staging) {
        j.linea();
        j.linea(t.normal + blancos(3) + A("Nombre/Name:___________________________________"));
        j.linea(cajaArriba());
        j.linea();
        j.linea(blancos(40) + A("Hab:_____"));
        j.linea().linea();
        j.linea(t.normal + cajaAbajo());
    }

    // Printed in addition to the thanks that gracias() chooses below, not instead of them.
    if (terminal::activo(terminal::Param.lAlemán))
        j.linea(t.grande + j.oem(QStringLiteral("    DANKE FÜR IHREN BESUCH")));

    firmas(p, t);
    gracias(p, t);

    if (terminal::activo(terminal::Param.lImprimeLogoPieTicket)) {
        if (terminal::activo(terminal::Param.lImprimeLogoPiecomoImagen)) {
            p.logoPieImagen = true; // started with the print file when it is written
        } else {
            // Decoding starts from a local copy, so the profile's own text stays as it is. A
            // sequence that cannot be decoded ends the foot with that failure.
            QString codigos = Perfil.cImpLogoPieTicket;
            auto logo = common::DecodificaSecuencia(codigos);
            if (!logo.ok())
                return Status::failureOf(logo);
            j.linea(*logo);
        }
    }

    // A bill with no method set is looked up as method 1, so that the closing text can still be
    // decided.
    const int formaPago = p.nFormaPago == 0 ? 1 : p.nFormaPago;
    auto conPie = data::FormaPagoImprimePie(formaPago, p.venta.codDpto);
    if (!conPie.ok())
        return Status::failureOf(conPie);
    if (*conPie) {
        const auto lineas = LeeFicheroPie(terminal::Param.lRutaFicheroPie);
        if (!lineas) {
            // A missing text file is not an error for the caller: the user is warned, `sinEnvio`
            // makes EnviaPreticket do nothing, and the feed and cut below are skipped.
            AvisoSinFicheroPie();
            p.sinEnvio = true;
            return {};
        }
        for (const QByteArray &l : *lineas)
            j.linea(t.normal + l);
    }

    const bool l5000 = terminal::activo(terminal::Param.l5000);
    // Four blank lines push the last text out. The cut code follows only when nImpLineas is 0;
    // with l5000 outside a close and another page length there is just the feed.
    if ((l5000 && !p.staging) || Perfil.nImpLineas == 0) {
        j.linea().linea().linea().linea();
        if (!l5000 || Perfil.nImpLineas == 0)
            j.linea(Perfil.cImpCorte.toLatin1());
    }

    const double extra = common::ConvierteNumero(terminal::Param.lLineasPieTicket);
    if (extra != 0) {
        // The fraction is dropped and the loop includes n: 3 gives 4 blank lines, 0.5 gives 1 and
        // -2 none. They come after the cut code, if there was one.
        const int n = int(std::trunc(extra));
        for (int i = 0; i <= n; ++i)
            j.linea();
    }
    return {};
}

// The discount copy beats everything with 2. Otherwise a method's own positive count wins over the
// profile: 2 against 3 gives 2, and 0 against 3 gives 3. When both are 3 the result is 3, or 1 if
// the previous count was negative.
int CopiasPreticket(int formaPago, int perfil, int previas, bool copiaDto)
{
    if (copiaDto)
        return 2;
    if (formaPago == perfil)
        return perfil == 0 || previas < 0 ? 1 : perfil;
    // A bill always prints: a method without a row on a profile of no copies gives one.
    return std::max(1, formaPago <= 0 ? perfil : formaPago);
}

// Returns the path of the copy, or an empty text when it could not be written in full.
QString CopiaPreticketParaProgramas(const QByteArray &bytes)
{
    const QDir tmp = QDir::temp();
    // The process number keeps the cleanup below to this program's own copies, and the dash after
    // it stops process 12 from matching the files of process 123.
    const QString prefijo = QStringLiteral("KUZCuenta%1-").arg(QCoreApplication::applicationPid());
    // Earlier bills' programs have long read theirs; on Linux one still open keeps its data.
    for (const QString &n : tmp.entryList({ prefijo + QStringLiteral("*.tmp") }, QDir::Files))
        QFile::remove(tmp.filePath(n));
    QTemporaryFile f(tmp.filePath(prefijo + QStringLiteral("XXXXXX.tmp")));
    // Without this the file would be deleted when `f` goes out of scope, before the outside
    // program could read it.
    f.setAutoRemove(false);
    if (!f.open())
        return {};
    // The flush brings a full disk to light while the partial copy can still be removed.
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        f.remove();
        return {};
    }
    f.close();
    return f.fileName();
}

void EntregaProgramasPreticket(const QByteArray &bytes, bool logo)
{
    // The outside programs get a copy: the send deletes the print file at once.
    const bool vistaPrevia = terminal::Param.lTest == u"1";
    if (!logo && !vistaPrevia)
        return;
    // Without a copy nothing is started and nobody is told; the printing itself goes on.
    const QString copia = CopiaPreticketParaProgramas(bytes);
    if (copia.isEmpty())
        return;
    if (logo)
        LanzaPrograma(QStringLiteral("Logo"), { copia });
    if (vistaPrevia)
        AbreEnEditor(copia);
}

// Writes the file, hands out the copy and then prints. File and copy are made before the printer
// is checked, so the preview and the logo also work with no device set.
Status EnviaPreticket(Preticket &p)
{
    if (p.sinEnvio)
        return {};

    // Outside a table close this stays 1, and CopiasPreticket then gives 1 whatever the profile
    // says, unless the discount copy asks for 2.
    int copiasFormaPago = 1;
    if (p.staging) {
        const int fp0
            = p.lineas.filas.empty() ? 0 : p.primera().value(QStringLiteral("Fp0")).toInt();
        auto c = data::CopiasFormaPago(fp0, p.venta.codDpto);
        if (!c.ok())
            return Status::failureOf(c);
        copiasFormaPago = *c;
    }

    auto escrito = p.trabajo.escribe();
    if (!escrito.ok())
        return Status::failureOf(escrito);
    const QString ruta = *escrito;

    EntregaProgramasPreticket(p.trabajo.bytes(), p.logoPieImagen);

    if (p.cDispositivoPreticket.isEmpty())
        return {};

    const bool copiaDto = terminal::activo(terminal::Param.lImpCopiaDto) && p.dto > 0;
    printing::ReintentaImpresion(
        [&] {
            p.nCopiasPreticket
                = CopiasPreticket(copiasFormaPago, Perfil.nImpCopias, p.nCopiasPreticket, copiaDto);
            // Returning true counts the attempt as done, so a bill marked not to print raises no
            // retry.
            if (p.venta.noImpresion)
                return true; // written, not sent
            // Without a page length the file goes out whole; from 1 line up it is sent in pages.
            return Perfil.nImpLineas < 1
                ? EnviaFicheroImpresora(
                    p.cDispositivoPreticket, QStringLiteral("Orbanza"), ruta, p.nCopiasPreticket)
                : EnviaFicheroPaginado(p.cDispositivoPreticket, ruta, p.nCopiasPreticket);
        },
        QStringLiteral("Error de impresión"));
    return {};
}

// An empty path with a good status means there is nothing to send. Without a device the file is
// still written when the preview wants it.
Result<QString> FicheroCuenta(const Preticket &p)
{
    const bool vistaPrevia = terminal::Param.lTest == u"1";
    if (p.cDispositivoPreticket.isEmpty() && !vistaPrevia)
        return QString();
    auto escrito = p.trabajo.escribe();
    if (!escrito.ok())
        return escrito;
    // The logo flag is fixed at false here, so this route serves only the preview.
    EntregaProgramasPreticket(p.trabajo.bytes(), false);
    return escrito;
}

bool EnviaFicheroCuenta(const Preticket &p, const QString &ruta, const std::function<int()> &copias)
{
    if (p.cDispositivoPreticket.isEmpty())
        return false;
    const bool entero = ModoEnvioAntiguo(terminal::Param.l5000, p.staging, Perfil.nImpLineas)
        == EnvioAntiguo::Entero;
    // The mark not to print holds back only the paged sending; a bill that goes out whole is sent
    // all the same.
    if (!entero && p.venta.noImpresion)
        return false;
    return printing::ReintentaImpresion(
        [&] {
            // Asked again on each attempt, so `copias` has to stand being called more than once.
            const int n = copias();
            return entero
                ? EnviaFicheroImpresora(p.cDispositivoPreticket, QStringLiteral("Orbanza"), ruta, n)
                : EnviaFicheroPaginado(p.cDispositivoPreticket, ruta, n);
        },
        QStringLiteral("Error de impresión"));
}

} // namespace kuz::printing::bill
