/*
 * Writes a table's bill in its compressed form as raw printer text and sends it to the printer the
 * terminal's switches choose. ImprimePreTicket drives it all: printer and profile, VAT factor and
 * currency, number, then the sections, which append to `p.trabajo`, and last the file and its
 * copies. The sections hand figures on through the shared PreticketComprimido, so their order is
 * fixed: the lines fill the sums, the totals take the discounts off them, and the payments and
 * closing read the result. A VAT factor above 1 stands for prices with VAT included; one below 1
 * is the rate still to be added. A section that fails ends the print before anything is sent.
 */
#include "printing/bill/PreticketComprimido.h"

#include "printing/bill/CalculosPreticket.h"

#include "common/Texto.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Personal.h"
#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "data/tira/Totales.h"
#include "platform/core/Clock.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/CabeceraTicket.h"
#include "printing/ComprobacionImpresora.h"
#include "printing/EnvioImpresora.h"
#include "printing/ImpresorasDpto.h"
#include "printing/PerfilImpresora.h"
#include "printing/ProgramasExternos.h"
#include "printing/bill/CalculosPago.h"
#include "printing/bill/ComunPreticket.h"
#include "printing/bill/ImprimePreticket.h"
#include "printing/bill/PagosCuenta.h"
#include "printing/bill/PiezasPie.h"
#include "printing/bill/PreticketAntiguo.h"
#include "printing/bill/SeccionCabecera.h"
#include "printing/bill/SeccionLineas.h"
#include "printing/bill/SeccionPagos.h"
#include "printing/bill/SeccionPie.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kuz::printing::bill {

using platform::Modal;

// The match is exact, capitals included, so an empty or unknown code gives Ninguna. With Ninguna
// no order line is printed or added to TotalLineas, while BaseLineas still grows.
MonedaComprimido MonedaDepartamento(const QString &cMoneda)
{
    if (cMoneda == u"PTA")
        return MonedaComprimido::Pesetas;
    if (cMoneda == u"EUR")
        return MonedaComprimido::Euros;
    return MonedaComprimido::Ninguna;
}

// Hands over to CopiasCuenta, the rule by payment method and printer profile. `copiaDto` comes
// from `envia`, which sets it when lImpCopiaDto is active and the bill has a discount.
int CopiasComprimido(int formaPago, int perfil, bool copiaDto)
{
    return CopiasCuenta(formaPago, perfil, copiaDto);
}

namespace {

// A plain field as AjustaTexto fits it: trimmed, padded, or cut to its first characters.
QByteArray campo(const QString &valor, const char *alineacion, int ancho)
{
    // Trimming comes before the fit, so blanks stored around a value take no room from its field.
    return TrabajoTexto::fit(
        TrabajoTexto::textoCargado(valor.trimmed()), QString::fromLatin1(alineacion), ancho);
}

// "D" sets the value against the right edge, where the columns of amounts need it; L further down
// uses "I" for the left edge.
QByteArray R(const QString &valor, int ancho)
{
    return campo(valor, "D", ancho);
}

QByteArray R(int valor, int ancho)
{
    return R(QString::number(valor), ancho);
}

// The same fit for a piece of a text that is converted as a whole.
QString ajusta(const QString &valor, const char *alineacion, int ancho)
{
    // The copy keeps the caller's text out of AjustaTexto's reach.
    QString v = valor;
    return common::AjustaTexto(v, QString::fromLatin1(alineacion), ancho, QStringLiteral(" "));
}

// Unlike R this does not trim the value itself and stays in QString, so that a whole line can be
// joined first and converted once by `oem`.
QString r(const QString &valor, int ancho)
{
    return ajusta(valor, "D", ancho);
}

QString mascara(platform::Importe x, const char *m)
{
    return FormatoMascara(x, QString::fromLatin1(m));
}

QString mascara(double x, const char *m)
{
    return FormatoMascara(x, QString::fromLatin1(m));
}

// Date and time of printing, " / " between them.
QByteArray fechaHora()
{
    // One reading of the clock serves both parts; two readings around midnight could join the date
    // of one day to the time of the next.
    const QDateTime ahora = platform::Clock::now();
    return TrabajoTexto::textoCargado(ahora.date().toString(QStringLiteral("dd-MM-yyyy"))
        + QStringLiteral(" / ") + ahora.time().toString(QStringLiteral("hh:mm")));
}

QByteArray lineaComensales(const PreticketComprimido &p)
{
    return "Pax   : " + R(p.comensales, 3) + "  " + "Mesa    : " + R(p.cCodMesa, 4);
}

// The waiter is looked up in `p.nDpto`, the department the printer profile is loaded for too. The
// counter, the VAT, the copies and the cash method go by `p.venta.codDpto`, so keep the two apart.
Result<QString> nombreCamarero(const PreticketComprimido &p)
{
    return data::NombreCamarero(p.nCodCamarero, p.nDpto);
}

// The kind and number of the document, with its date and covers.
Status lineasDocumento(PreticketComprimido &p)
{
    // The first kind that matches writes the number: a close before a print outside it, and a
    // delivery note before the terminal's own forms. The lImpH5000 block at the end stands outside
    // that choice and follows whichever kind was written.
    TrabajoTexto &j = p.trabajo;
    const bool conNombre = terminal::activo(terminal::Param.lImprimeNomCamareroTicket);
    const bool wostrin = terminal::activo(terminal::Param.lWostrin);
    // The line of a number and the waiter's name, or the number and two blanks.
    const auto numeroCamarero = [&](const char *etiqueta, bool traduce) -> Result<QByteArray> {
        // `traduce` counts in this case alone: with a waiter's name the label is translated
        // whichever value it has.
        if (!conNombre)
            return (traduce ? traducido(etiqueta) : QByteArray(etiqueta)) + R(p.nTiquetPreticket, 7)
                + "  ";
        auto nombre = nombreCamarero(p);
        // A waiter's name that cannot be read fails the header and with it the whole bill; the
        // line is not printed without it.
        if (!nombre.ok())
            return Result<QByteArray>::failureOf(nombre);
        return traducido(etiqueta) + R(p.nTiquetPreticket, 7) + "  " + traducido("Camarero: ")
            + campo(*nombre, "I", 15);
    };
    if (p.staging && p.albaran) {
        // Inside a close the delivery note goes without the covers and table line that the same
        // note has outside it.
        j.linea("Albaran   : " + R(p.nAlbaran, 9));
        j.linea(fechaHora());
    } else if (p.staging && wostrin) {
        j.linea("Factura: " + R(p.nTiquetPreticket, 7) + "  " + fechaHora());
        j.linea(lineaComensales(p));
    } else if (p.staging) {
        auto l = numeroCamarero("Factura: ", true);
        if (!l.ok())
            return Status::failureOf(l);
        j.linea(*l);
        j.linea(fechaHora());
        j.linea(lineaComensales(p));
    } else if (p.albaran) {
        j.linea("Albaran   : " + R(p.nAlbaran, 9));
        j.linea(fechaHora());
        j.linea(lineaComensales(p));
    } else if (terminal::activo(terminal::Param.lImpH5000)) {
        // The number stands alone here, because date, table, waiter and covers come in the block
        // at the end of the method.
        j.linea(blancos(5) + "Tiquet    : " + R(p.nTiquetPreticket, 9));
    } else if (wostrin) {
        j.linea("Ticket: " + R(p.nTiquetPreticket, 7) + "  " + fechaHora());
        j.linea(lineaComensales(p));
    } else {
        auto l = numeroCamarero("Ticket: ", false);
        if (!l.ok())
            return Status::failureOf(l);
        j.linea(*l);
        j.linea(fechaHora());
        j.linea(lineaComensales(p));
    }
    if (terminal::activo(terminal::Param.lImpH5000)) {
        j.linea(blancos(5) + "Mesa      : " + R(p.cCodMesa, 4) + blancos(9) + fechaHora());
        j.linea(blancos(5) + "Camarero  : " + R(p.nCodCamarero, 4) + blancos(7)
            + "Pax  : " + R(p.comensales, 4));
    }
    return {};
}

void encabezadoColumnas(PreticketComprimido &p)
{
    TrabajoTexto &j = p.trabajo;
    j.linea(raya(kAnchoComprimido));
    switch (p.moneda) {
    case MonedaComprimido::Pesetas:
        j.linea(
            j.oem(QStringLiteral("Uni Descripción                ")) + blancos(10) + "P/U    Pts.");
        break;
    case MonedaComprimido::Euros:
        if (terminal::activo(terminal::Param.lImpH5000))
            j.linea(blancos(5) + j.oem(QStringLiteral("Uni Descripción           ")) + blancos(10)
                + "P/U    Eur.");
        else
            j.linea(j.oem(QStringLiteral("Uni Descripción           ")) + " " + "     Eur");
        break;
    // Without a currency the two rules still print, with no heading between them.
    case MonedaComprimido::Ninguna:
        break;
    }
    j.linea(raya(kAnchoComprimido));
}

// Units with a decimal part, as the terminal writes the number (a decimal comma).
bool fraccion(double unidades)
{
    // Units of 2.5 read "2,5" and count as a fraction; 2 reads "2" and does not. The test rests on
    // TextoDeValor writing a comma: with a point no quantity would count as fractional.
    return common::TextoDeValor(QVariant(unidades)).contains(u',');
}

// The units in 3: whole, or the first three characters of their two-decimal text.
QString unidades3(double u)
{
    // Units of 1.5 make a four-character text, and the cut drops its last digit. Units of 12.5
    // make five characters and keep the separator but no decimal.
    return r(fraccion(u) ? mascara(u, "0.00") : mascara(u, "#0"), 3);
}

// The rows of the bill this table is a part of, and the rule under them; they count in no
// total.
Status lineasEscote(PreticketComprimido &p)
{
    TrabajoTexto &j = p.trabajo;
    // EscribeFilasEscote goes through the rows and gathers the discount; the lambda writes one row
    // and answers whether it did. With no currency it writes nothing and answers false.
    auto filas = EscribeFilasEscote(
        p,
        [&](const FilaEscote &f) {
            const double u = f.unidades;
            const Importe &precio = f.precio;
            if (p.moneda == MonedaComprimido::Pesetas)
                j.linea(j.oem(r(mascara(u, "#0"), 3) + u' ' + f.descripcion + QStringLiteral("  ")
                    + r(mascara(precio, "#,##0"), 6) + u' ' + r(mascara(f.importe, "#,##0"), 7)));
            else if (p.moneda == MonedaComprimido::Euros)
                j.linea(j.oem(unidades3(u) + u' ' + f.descripcion.left(21) + QStringLiteral("  ")
                    + r(mascara(f.importe, "0.00"), 7)));
            else
                return false;
            return true;
        },
        p.moneda == MonedaComprimido::Pesetas);
    if (!filas.ok())
        return Status::failureOf(filas);
    // The part's share of the table's discount: the rows already carry it, so it reads as
    // included and unsigned, not as one more reduction.
    const Importe &dto = filas->descuento;
    // The row is built to end in the same column as the rows above it. In euros the 4 blanks stand
    // for the units and their gap, then come 21 of text, 2 blanks and 7 of amount, 34 in all. In
    // pesetas the extra 7 blanks stand for the price and the blank after it.
    if (!dto.isZero()) {
        const QString texto = QStringLiteral("Descuento incluido");
        if (p.moneda == MonedaComprimido::Pesetas)
            j.linea(j.oem(blancos(4) + texto.leftJustified(32, u' ') + QStringLiteral("  ")
                + blancos(7) + r(mascara(dto, "#,##0"), 7)));
        else if (p.moneda == MonedaComprimido::Euros)
            j.linea(j.oem(blancos(4) + texto.leftJustified(21, u' ') + QStringLiteral("  ")
                + r(mascara(dto, "0.00"), 7)));
    }
    j.linea(blancos(10) + raya(20));
    return {};
}

} // namespace

Status EscribeCabeceraComprimido(PreticketComprimido &p)
{
    // The initialising sequence has to reach the printer ahead of any text, as it would undo
    // settings sent before it. A profile without one gets no empty line at the top.
    if (!Perfil.cImpInicializar.trimmed().isEmpty())
        p.trabajo.linea(TrabajoTexto::ansi(Perfil.cImpInicializar));
    PeticionCabecera cabecera;
    cabecera.departamento = p.venta.codDpto;
    cabecera.lImprimeNif = p.lImprimeNif;
    cabecera.lRollo = p.lRollo;
    if (const Status st = EscribeCabecera(p.trabajo, cabecera); !st.ok())
        return st;
    // The number these lines show is the one `numera` stored in `p`, so the numbering has to come
    // before this section.
    if (const Status st = lineasDocumento(p); !st.ok())
        return st;
    EscribeHuespedPreticket(p);
    encabezadoColumnas(p);
    return {};
}

Status EscribeLineasComprimido(PreticketComprimido &p)
{
    TrabajoTexto &j = p.trabajo;
    // Only the base is reset here. TotalLineas goes on from the value it holds, and `imprime` sets
    // it to zero beforehand; a second call without that would count the lines twice.
    p.BaseLineas = Importe();
    if (p.escote)
        if (const Status st = lineasEscote(p); !st.ok())
            return st;

    const bool h5000 = terminal::activo(terminal::Param.lImpH5000);
    // Two of the rules below that leave a line off the paper need more than one group, so a bill
    // with a single group does not lose its one line to them.
    const bool varias = p.lineas.agrupadas.size() > 1;
    LecturaLineasCuenta lectura;
    // A line without a price is neither printed nor counted.
    return RecorreLineasCuenta(p, lectura, p.nTipoPagoInicial, [&](const LineaCuenta &c) -> Status {
        const LineaAgrupada &l = *c.agrupada;
        const QString &desc = c.descripcion;
        const double u = l.sumaUnidades;
        const Importe P = l.importe;
        const bool aCoste = c.aCoste;
        const Importe K = aCoste ? c.coste : Importe();

        // The base is net and rounded line by line. A line at cost enters at its cost with no VAT
        // taken out. With VAT included the factor comes out: 3 units at 2.50 with 1.21 are 7.50 /
        // 1.21 = 6.20. With VAT added the price is net already.
        if (aCoste)
            p.BaseLineas += K.multiplica(u, 2);
        else if (p.nFactorIva > 1)
            p.BaseLineas += P.multiplica(u).divide(p.nFactorIva, 2);
        else
            p.BaseLineas += P.multiplica(u, 2);

        const QString importe = mascara(P.multiplica(u), "0.00");
        const QString d21 = desc.left(21);
        if (p.moneda == MonedaComprimido::Pesetas) {
            j.linea(j.oem(r(mascara(u, "#0"), 3) + u' ' + desc + QStringLiteral("  ")
                + r(mascara(P, "#,##0"), 6) + u' ' + r(mascara(P.multiplica(u), "#,##0"), 7)));
        } else if (p.moneda == MonedaComprimido::Euros) {
            const QString uds = r(mascara(u, "#0"), 3);
            // The first test that holds decides the form. Fractional units come first, so none of
            // the rules further down can hide such a line. An empty branch keeps the line off the
            // paper but not out of the sums: its amount is still added below.
            if (fraccion(u))
                j.linea(j.oem(unidades3(u) + u' ' + d21 + QStringLiteral("   ") + r(importe, 7)));
            else if (h5000)
                j.linea(j.oem(uds + u' ' + desc.left(25) + QStringLiteral("  ")
                    + r(mascara(P, "0.00"), 6) + u' ' + r(importe, 7)));
            else if (aCoste)
                j.linea(j.oem(uds + u' ' + d21 + QStringLiteral("   ")
                    + r(mascara(K.multiplica(u), "0.00"), 7)));
            else if (u == 0)
                ;
            else if (varias && terminal::Param.lNoImprimirPrecio0 == u"1" && P.isZero())
                ;
            else if (l.tipoCargo == u"I" && terminal::activo(terminal::Param.lBotonInvi))
                j.linea(j.oem(uds + u' ' + d21 + QStringLiteral("  ")
                    + ajusta(QStringLiteral("INVITA"), "C", 10)));
            else if (varias && l.noImprimir != 0)
                ;
            else
                j.linea(j.oem(uds + u' ' + d21 + QStringLiteral("   ") + r(importe, 7)));
        }

        switch (p.moneda) {
        case MonedaComprimido::Pesetas:
            p.TotalLineas += P.multiplica(u);
            break;
        case MonedaComprimido::Euros:
            // The running total goes to the cent after each line, not once at the end. Three lines
            // of 0.333 give 0.33, 0.66 and 0.99, where a single rounding would give 1.00. Pesetas
            // are added up unrounded.
            p.TotalLineas = (p.TotalLineas + (aCoste ? K : P).multiplica(u)).redondea(2);
            break;
        case MonedaComprimido::Ninguna:
            break;
        }
        return {};
    });
}

namespace {

// A size sequence and an amount right-aligned in `ancho`; when the two are longer than the
// field it widens to hold them, so no digit is lost.
QByteArray conTamano(const QByteArray &secuencia, const QString &importe, int ancho)
{
    // The sequence counts in the width although it prints nothing. With one of 3 bytes, "123.45"
    // fills a field of 9 exactly, and "1234.50" makes 10 bytes and comes back whole, one wider
    // than asked.
    const QByteArray bytes = secuencia + TrabajoTexto::textoCargado(importe.trimmed());
    if (bytes.size() > ancho)
        return bytes;
    return TrabajoTexto::fit(bytes, QStringLiteral("D"), ancho);
}

QByteArray L(const QString &valor, int ancho)
{
    return campo(valor, "I", ancho);
}

// The tax name and the department's rate as a plain number ("I.V.A./T.A.X21%").
QString etiquetaIva(double factor)
{
    // With VAT included the factor is 1 plus the rate, so 1.21 has its 1 taken off before it is
    // shown as 21.
    return terminal::Param.cImpuesto + common::TextoDeValor(QVariant((factor - 1) * 100)) + u'%';
}

// The VAT-added form's label: the rate with a point and a sign blank (" 7").
QString etiquetaIvaAnadido(double factor)
{
    // Here the factor is the rate itself, so nothing is subtracted. As a double 0.07 * 100 comes
    // out a trace above 7; writing 15 significant digits brings it back to "7".
    const double tasa = factor * 100;
    return terminal::Param.cImpuesto + (tasa < 0 ? QString() : QStringLiteral(" "))
        + QString::number(tasa, 'g', 15) + u'%';
}

Result<Importe> columnaImporte(const QSqlRecord &f, const char *columna)
{
    return Importe::fromVariant(f.value(QString::fromLatin1(columna)), Importe());
}

} // namespace

Status EscribeTotalesComprimido(PreticketComprimido &p)
{
    TrabajoTexto &j = p.trabajo;
    j.linea(raya(kAnchoComprimido));

    // The kind of the first payment chooses the invitation forms below and takes part in `cobro`,
    // so it has to be stored in `p` before those are worked out.
    auto pago = LeePrimerPago(p, p.nTipoPagoInicial, p.TotalLineas);
    if (!pago.ok())
        return Status::failureOf(pago);
    p.nFormaPagoPreticket = pago->formaPago;
    p.ImportePagoActual = pago->importe;
    p.nTipoPagoInicial = pago->tipo;

    auto t = tamanos();
    if (!t.ok())
        return Status::failureOf(t);
    const double f = p.nFactorIva;
    // A reference, not a copy: what the discounts do to T stays in TotalLineas, and the payment
    // lines later adjust their amounts against it.
    Importe &T = p.TotalLineas;
    const Importe club = p.dtoClub;
    const QByteArray lineaClub
        = blancos(20) + "Descuento :" + R(QStringLiteral(" -") + mascara(club, "0.00"), 21);

    // The club amount comes off what the percentage left, its VAT put on with the lines', once,
    // as the charge takes them; an invitation at cost keeps its own figures.
    const bool cobro = !club.isZero() && p.moneda == MonedaComprimido::Euros
        && !(terminal::activo(terminal::Param.lInviCoste) && p.nTipoPagoInicial == 3);
    if (f < 1) {
        const Importe lineas = T;
        if (!club.isZero()) {
            j.linea(lineaClub);
            T = (T - club).redondea(2);
        }
        if (p.moneda == MonedaComprimido::Pesetas) {
            j.linea(blancos(20) + "Subtotal  :" + R(mascara(T, "#,0"), 21));
            j.linea(blancos(20) + L(terminal::Param.cImpuesto + QStringLiteral("7%"), 14) + ":"
                + R(mascara(T.multiplica(f), "#,0"), 21));
            j.linea(blancos(20) + "Total Pts.:" + R(mascara(T.multiplica(f + 1), "#,0"), 21));
        } else if (p.moneda == MonedaComprimido::Euros) {
            if (p.dto > 0) {
                // `lineas` still holds the sum before the club amount, and the charge takes the
                // percentage on that. Lines of 100.00 with 10% and a club amount of 5.00 give a
                // discount of 10.00 and a T of 85.00. An invitation at cost takes the percentage
                // on the 95.00 left instead: 9.50, and a T of 85.50.
                p.nImporteDto = (cobro ? lineas : T).porcentaje(p.dto, 2);
                T = cobro ? TotalCuentaDescontada(lineas, p.dto, club, 1)
                          : (T - p.nImporteDto).redondea(2);
                j.linea(blancos(3)
                    + "Descuento :" + R(QStringLiteral("-") + mascara(p.nImporteDto, "0.00"), 21));
            }
            // An invitation shows the net T as its total and ends here, with no tax line.
            if (p.nTipoPagoInicial == 3) {
                j.linea(blancos(3) + "Total Euros.:" + R(mascara(T, "0.00"), 17));
                return {};
            }
            j.linea(blancos(3) + "Subtotal  :" + R(mascara(T, "0.00"), 21));
            j.linea(blancos(3) + L(etiquetaIvaAnadido(f), 10) + ":"
                + R(mascara(T.multiplica(f), "0.00"), 21));
            j.linea(blancos(3) + raya(32));
            // T itself stays without VAT; tax and total are worked out for the paper alone. A T of
            // 85.00 with a factor of 0.07 prints 5.95 of tax and a total of 90.95.
            const QString total = mascara(T.multiplica(f + 1), "0.00");
            if (p.staging)
                j.linea(blancos(3) + "Total Euros.:" + R(total, 19));
            else
                j.linea(blancos(3) + "Total Euros.:" + conTamano(t->grande, total, 17));
        }
        return {};
    }

    if (!club.isZero()) {
        j.linea(lineaClub);
        // The club amount is net, so what leaves T is that amount with its VAT: 5.00 at 1.21 takes
        // off 6.05. The charge's form starts again from the lines' base, with a percentage of 0
        // because the percentage has its own step further down.
        T = cobro ? TotalCuentaDescontada(p.BaseLineas, 0, club, f)
                  : (T - club.multiplica(f)).redondea(2);
    }
    const QString tax = etiquetaIva(f);
    if (p.moneda == MonedaComprimido::Pesetas) {
        j.linea(blancos(8) + "Total Ptas " + L(tax, 14) + " Inc:" + R(mascara(T, "#,0"), 19));
    } else if (p.moneda == MonedaComprimido::Euros && f == 1.18) {
        // The exact comparison the form was made for.
        j.linea(blancos(3) + "Total Euros " + L(tax, 8) + " Inc:" + R(mascara(T, "0.00"), 9));
    } else if (p.moneda == MonedaComprimido::Euros) {
        if (p.dto > 0) {
            j.linea(blancos(3) + "Total " + L(tax, 8) + " Inc:" + R(mascara(T, "0.00"), 13));
            Importe mostrado;
            // The two cases differ in what the discount line shows: without a club amount the
            // difference between two totals with VAT, with one the net percentage amount itself.
            if (club.isZero()) {
                // What was charged: the discount taken once off the lines, the net discount
                // what leaves the base of that total. Under the total before it the line shows
                // what leaves that total.
                auto lineas = LineasDescontadas(p.lineas.agrupadas, p.dto);
                if (!lineas.ok())
                    return Status::failureOf(lineas);
                // One line of 24.20 at 1.21 with 10% off: T becomes 21.78 and its base 18.00. The
                // net discount is then 20.00 - 18.00 = 2.00, while the line shows 24.20 - 21.78 =
                // 2.42, so that the printed figures add up.
                const Importe antes = T;
                T = std::accumulate(lineas->begin(), lineas->end(), Importe());
                p.nImporteDto = p.BaseLineas - data::DesglosaIva(T, f).base;
                mostrado = antes - T;
            } else {
                // Taken on the lines' base, which never carried the club discount.
                p.nImporteDto = p.BaseLineas.porcentaje(p.dto, 2);
                // T is worked out again from the lines' base and not from its present value, which
                // the club amount has already left; going on from it would take that amount off
                // twice.
                T = cobro ? TotalCuentaDescontada(p.BaseLineas, p.dto, club, f)
                          : (p.BaseLineas - p.nImporteDto).multiplica(f, 2);
                mostrado = p.nImporteDto;
            }
            j.linea(blancos(3)
                + "Descuento :" + R(QStringLiteral("-") + mascara(mostrado, "0.00"), 21));
        }
        // Split last, from the final T, so that base and tax belong to the total printed under
        // them: 21.78 at 1.21 gives 18.00 and 3.78.
        const data::BaseCuota iva = data::DesglosaIva(T, f);
        j.linea(blancos(3) + "Base Imp. :" + R(mascara(iva.base, "0.00"), 21));
        j.linea(blancos(3) + L(tax, 10) + ":" + R(mascara(iva.cuota, "0.00"), 21));
        j.linea(raya(kAnchoComprimido));
        j.linea(
            "Total Euros " + L(tax, 8) + " Inc: " + conTamano(t->grande, mascara(T, "0.00"), 9));
    }
    // The normal size goes ahead of the rule because the total above may have left the enlarged
    // one on.
    j.linea(t->normal + raya(kAnchoComprimido));
    return {};
}

bool ConBloquePagosComprimido(const PreticketComprimido &p)
{
    // A null, a blank, a zero and a text that is no number all count as no payment. Under
    // lTIncluido the payment block is taken even so; its loop then stops at the empty first slot
    // and just a blank line is written.
    const QVariant imp0 = p.primera().value(QStringLiteral("Imp0"));
    const bool sinImporte
        = imp0.isNull() || imp0.toString().trimmed().isEmpty() || imp0.toDouble() == 0;
    return !sinImporte || terminal::Param.lTIncluido == u"1";
}

Status EscribeSinPagosComprimido(PreticketComprimido &p)
{
    // With no payment stored, a club discount is the one thing left to show; without it the
    // section writes nothing.
    const Importe club = p.dtoClub;
    if (club.isZero())
        return {};
    const double f = p.nFactorIva;
    if (f > 1) {
        if (p.moneda == MonedaComprimido::Ninguna)
            return {};
        auto t = tamanos();
        if (!t.ok())
            return Status::failureOf(t);
        // The club amount is net, so under prices with VAT it is shown with its VAT on.
        const char *m = p.moneda == MonedaComprimido::Pesetas ? "#,0" : "0.00";
        p.trabajo.linea(
            t->normal + blancos(20) + "Dto. Club :" + R(mascara(club.multiplica(f), m), 21) + " -");
    } else {
        p.trabajo.linea(blancos(20) + "Dto. Club :" + R(mascara(club, "#,0"), 21) + " -");
    }
    return {};
}

Importe PesetasConIva(Importe neto, double factor)
{
    // Rounds to the whole peseta, a half going to the even neighbour. A net 50 at 0.07 is 53.5 and
    // gives 54; a net 150 is 160.5 and gives 160. Division and remainder cut towards zero, so a
    // negative amount has a negative remainder and needs the mirrored test: -53.5 gives -54.
    const qint64 u = neto.multiplica(factor + 1).units();
    const qint64 escala = Importe::kEscala;
    qint64 q = u / escala;
    const qint64 resto = u % escala;
    const qint64 mitad = escala / 2;
    if (resto > mitad || (resto == mitad && q % 2 != 0))
        ++q;
    else if (resto < -mitad || (resto == -mitad && q % 2 != 0))
        --q;
    return Importe::fromUnits(q * escala);
}

namespace {

// The pending slot: the whole table on one slot of the net amount less the club discount.
Status marcaPendiente(PreticketComprimido &p)
{
    const bool todoIncluido = terminal::cHabitacionAllInc == u"S";
    const bool ventas = p.llamador == Llamador::Ventas;
    p.nTotalNeto = p.BaseLineas; // the base the pending slot is worked from
    if (ventas || todoIncluido) {
        // Method 0 stands for an all-inclusive room. The department's cash method is looked up
        // just for a print from sales, and a failed lookup ends the bill.
        int efectivo = 0;
        if (!todoIncluido) {
            auto c = data::FormaPagoEfectivo(p.venta.codDpto);
            if (!c.ok())
                return Status::failureOf(c);
            efectivo = *c;
        }
        if (const Status st = GuardaPagoPendiente(p, efectivo); !st.ok())
            return st;
        // The table view is refreshed after the slot is saved, so that it can show the new state.
        // The callback is optional, hence the test of `refrescaMesas` before the call.
        if (p.llamador != Llamador::Cobro && !p.lNoRefrescaMesas && p.refrescaMesas)
            p.refrescaMesas();
    } else if (terminal::activo(terminal::Param.lInviCoste) && p.nTipoPagoInicial == 3) {
        // An invitation at cost stays on the method its first row names, and its base then
        // replaces that row's Imp0. This needs a first row; `imprime` has already returned when
        // the table has none.
        const int fp0 = p.primera().value(QStringLiteral("Fp0")).toInt();
        if (const Status st = GuardaPagoPendiente(p, fp0); !st.ok())
            return st;
        // The block below works with it as the first slot's amount.
        p.lineas.filas.front().setValue(QStringLiteral("Imp0"), p.nBasePago.toVariant());
    }
    return {};
}

} // namespace

Status EscribePagosComprimido(PreticketComprimido &p)
{
    // Goes first because it may write Imp0 into the first row, and that value decides the next
    // test.
    if (const Status st = marcaPendiente(p); !st.ok())
        return st;
    if (!ConBloquePagosComprimido(p))
        return EscribeSinPagosComprimido(p);

    TrabajoTexto &j = p.trabajo;
    auto t = tamanos();
    if (!t.ok())
        return Status::failureOf(t);
    const QByteArray &s1 = t->normal;
    const QString s33 = QString::fromLatin1(t->grande);
    const double f = p.nFactorIva;
    const bool incluido = f > 1;
    const bool ventas = p.llamador == Llamador::Ventas;
    const bool tavon = terminal::activo(terminal::Param.lTavon) && !p.staging;
    const auto F2 = [](Importe x) { return mascara(x, "0.00"); };
    const auto F0 = [](Importe x) { return mascara(x, "#,0"); };
    // A size sequence and an amount in a field that cuts them.
    const auto SR = [&](const QString &importe, int ancho) {
        return TrabajoTexto::fit(
            t->grande + TrabajoTexto::textoCargado(importe.trimmed()), QStringLiteral("D"), ancho);
    };
    const auto sr = [&](const QString &importe, int ancho) { return r(s33 + importe, ancho); };

    for (int i = 0; i < kSlotsPago; ++i) {
        auto slot = LeeSlotPago(p.primera(), i);
        if (!slot.ok())
            return Status::failureOf(slot);
        // The first slot without an amount ends the list, so payments have to fill the slots from
        // the start; one stored after a gap would not be shown.
        if (slot->importe.isZero())
            break;
        // Has to run before the kind and the description are read from `p` below.
        if (const Status st = TomaSlotPago(p, i, *slot); !st.ok())
            return st;
        p.nFormaPagoPreticket = slot->formaPago;
        p.ImportePagoActual = slot->importe;
        const int tipo = p.nTipoPago;
        // Other kinds get no line, yet their method and stored amount are already in `p`, where
        // the copies and the later sections read them.
        if (tipo < 0 || tipo > 4)
            continue;
        const Importe N = slot->importe;
        // Kinds 0, 1 and 4 share the cash treatment; 2 is the room charge and 3 the invitation.
        const bool efectivo = tipo == 0 || tipo == 1 || tipo == 4;
        const bool primero = i == 0;
        const QByteArray &D10 = p.cDescripcionPago;
        const QString H = slot->habitacion.toString();

        // The slot holds a net amount and A is meant to be the amount with VAT: 18.00 at 1.21
        // becomes 21.78. An invitation stays at N, and so does a room charge when VAT is added,
        // whose line works out its own figure further down.
        Importe A = N;
        if (incluido) {
            if (efectivo && p.moneda == MonedaComprimido::Pesetas)
                A = N.multiplica(f);
            else if ((efectivo && p.moneda == MonedaComprimido::Euros) || tipo == 2)
                A = N.multiplica(f, 2);
        } else if (efectivo && p.moneda == MonedaComprimido::Pesetas) {
            A = PesetasConIva(N, f);
        } else if (efectivo && p.moneda == MonedaComprimido::Euros) {
            A = N.multiplica(f + 1, 2);
        }
        // TotalLineas has VAT in it just when prices include it; with VAT added it is still net
        // and cannot be set against A. An invitation is left out because its A had no VAT put on.
        if (incluido && tipo != 3)
            A = AjusteCentimo(p.TotalLineas, A);
        // Kept even when the line is not printed: after the loop it holds the last slot's amount,
        // which the all-inclusive line and the donation total use.
        p.ImportePagoActual = A;

        // These two decide what is printed and change no amount. With VAT included, an invitation
        // keeps its "Aut" lines even when `tavon` hides its payment line. With VAT added both go
        // together, for a print from sales as well.
        bool conPrimera = true, conInvitacion = tipo == 3;
        if (incluido) {
            if (efectivo)
                conPrimera = !ventas && !tavon && !(primero && terminal::Param.lWostrin == u"1");
            else if (tipo == 2)
                conPrimera = !tavon;
            else
                conPrimera = !tavon;
        } else if (ventas || tavon) {
            conPrimera = conInvitacion = false;
        }

        if (conPrimera) {
            const bool pta = p.moneda == MonedaComprimido::Pesetas;
            const bool eur = p.moneda == MonedaComprimido::Euros;
            if (incluido && efectivo) {
                j.linea(primero ? s1 + "F. Pago: " + D10 + ": " + SR(F2(A), 13)
                                : s1 + blancos(20) + D10 + ": " + SR(F2(A), 21));
            } else if (incluido && tipo == 2) {
                j.linea(primero ? "F.Pago: "
                            + j.oem(QStringLiteral("Hab./Sal. ") + r(H, 4) + QStringLiteral(" :")
                                + sr(F2(A), 10))
                                : j.oem(QString(10, u' ') + QStringLiteral("Hab./Sal. ") + r(H, 4)
                                    + QStringLiteral(" :") + sr(F2(A), 21)));
            } else if (incluido) {
                if (primero) {
                    j.linea(s1 + blancos(5) + "Forma de Pago: " + D10 + ":"
                        + SR(F2(N.multiplica(f)), 21));
                    // The closing section draws its signature boxes by whether this name is empty,
                    // so the room text of a first invitation has a say in them; an empty text
                    // clears the name `p` held.
                    p.cNombreHuesped = H;
                } else {
                    j.linea(s1 + blancos(20) + D10 + ":" + SR(F2(N), 21));
                }
            } else if (efectivo) {
                if (pta)
                    j.linea(primero ? blancos(5) + "Forma de Pago: " + D10 + ": " + R(F0(A), 21)
                                    : blancos(20) + D10 + ": " + R(F0(A), 21));
                else if (eur)
                    j.linea(primero ? s1 + "F.Pago: " + D10 + ": " + SR(F2(A), 11)
                                    : s1 + blancos(20) + D10 + ": " + SR(F2(A), 11));
            } else if (tipo == 2) {
                const QString con = F2(N.multiplica(f + 1));
                j.linea(primero ? s1 + "F.Pago: "
                            + j.oem(QStringLiteral("Hab./Sal.") + r(H, 4) + u':' + sr(con, 9))
                                : s1
                            + j.oem(QString(10, u' ') + QStringLiteral("Hab./Sal. ") + r(H, 4)
                                + QStringLiteral(" :") + sr(con, 7)));
            } else if (pta) {
                j.linea(primero ? blancos(5) + "Forma de Pago: " + D10 + ":" + R(F0(N), 21)
                                : blancos(20) + D10 + ":" + R(F0(N), 21));
            } else if (eur) {
                if (primero) {
                    j.linea(s1 + "F.Pago: " + D10 + ":" + SR(F2(N), 8));
                    p.cNombreHuesped = H;
                } else {
                    j.linea(s1 + D10 + ":" + SR(F2(N), 21));
                }
            }
        }
        if (conInvitacion) {
            // The stored name is cut by position and its second character is left out: "ABCDEF"
            // prints as "ACD EF" after the room. A shorter name needs no check here, since `left`
            // and `mid` give an empty text past its end.
            const QString &nom = slot->nombre;
            j.linea(s1 + blancos(5)
                + j.oem(
                    QStringLiteral("Aut ") + H + nom.left(1) + nom.mid(2, 2) + u' ' + nom.mid(4)));
            // The third character gives the class. `at` needs the length test; a name of two
            // characters or fewer gets a null character, which matches no class, so just the "Aut"
            // line remains.
            const QChar clase = nom.size() > 2 ? nom.at(2) : QChar();
            if (clase == u'B')
                j.linea(s1 + blancos(5) + "Bono Personal");
            else if (clase == u'I')
                j.linea(s1 + blancos(5) + "Invitacion");
            else if (clase == u'P')
                j.linea(
                    s1 + blancos(5) + TrabajoTexto::textoCargado(QStringLiteral("Pruebas Menú")));
        }
    }
    j.linea();
    return {};
}

Status EscribeDescuentosComprimido(PreticketComprimido &p)
{
    TrabajoTexto &j = p.trabajo;
    auto t = tamanos();
    if (!t.ok())
        return Status::failureOf(t);
    // The amount is the one the last payment slot left, or the first payment as the totals section
    // read it when no slot was taken.
    if ((p.venta.bTarifa[2] && terminal::Param.lTIncluido == u"1")
        || terminal::cHabitacionAllInc == u"S")
        j.linea(blancos(5) + "Forma de Pago: All Inclusive"
            + R(mascara(p.ImportePagoActual, "0.00"), 19));
    const QString dto = mascara(p.dto, "0.00");
    // Only the percentage is shown here; its amount has already gone into the totals.
    if (p.dto > 0) {
        j.linea();
        if (p.cobro.tipoDtoPersonal != 0)
            j.linea(t->normal + blancos(2) + "Dto.Personal :" + R(dto, 17) + "%");
        else
            j.linea(t->normal + blancos(3) + "Descuento :" + R(dto, 17) + "%");
        j.linea();
    }
    auto tips = columnaImporte(p.primera(), "Tips");
    if (!tips.ok())
        return Status::failureOf(tips);
    // A zero or negative tip gets no line. The tip is shown apart and enters none of the totals
    // printed here.
    if (*tips > Importe()) {
        j.linea();
        j.linea(t->normal + blancos(1) + traducido("Otros Servicios   : ")
            + R(mascara(*tips, "0.00"), 10));
        j.linea();
    }
    j.linea();
    return {};
}

Status EscribeCierreComprimido(PreticketComprimido &p)
{
    TrabajoTexto &j = p.trabajo;
    auto t = tamanos();
    if (!t.ok())
        return Status::failureOf(t);
    const QByteArray &s1 = t->normal, &s33 = t->grande;
    const auto texto = [](const QString &v, int ancho) {
        return TrabajoTexto::textoCargado(v.left(ancho).leftJustified(ancho, u' '));
    };
    // The corners of the signature boxes are single raw bytes for the printer. They are joined to
    // the line as they are, without going through `textoCargado`.
    const QByteArray tl(1, char(218)), tr(1, char(191)), bl(1, char(192)), br(1, char(217));
    const bool staging = p.staging;
    const TextosClienteComprimido &c = textosClienteComprimido;

    if (terminal::activo(terminal::Param.lYevro) && staging) {
        j.linea(s1 + raya(52));
        // The widths of the right-hand texts, row by row; the loop needs three entries in each of
        // the two columns.
        const int anchos[3] = { 17, 7, 12 };
        for (int i = 0; i < 3; ++i)
            j.linea(s1 + blancos(6) + texto(c.izquierda[size_t(i)], 16) + blancos(6)
                + texto(c.derecha[size_t(i)], anchos[i]));
        j.linea(s1 + blancos(6) + "CIF " + TrabajoTexto::textoCargado(terminal::cNIF) + blancos(8)
            + texto(c.telefono, 15));
        j.linea(s1 + raya(52));
    }
    if (terminal::activo(terminal::Param.lTextoDevolucion) && staging) {
        // Read with the Spanish decimal comma, so "12,50" is 12.5. A blank text or one that is no
        // number reads as 0 and leaves the line out. The number serves for this test alone: the
        // paper shows the text as typed.
        const double recibido = QLocale(QLocale::Spanish).toDouble(p.cobro.recibido.trimmed());
        if (recibido != 0) {
            j.linea(s1 + " Recibido: " + TrabajoTexto::textoCargado(p.cobro.recibido) + "   "
                + TrabajoTexto::textoCargado(QStringLiteral("Devolución: ") + p.cobro.cambio));
            j.linea();
        }
    }
    if (terminal::activo(terminal::Param.lDonativo) && terminal::activo(terminal::Param.lZelt)) {
        j.linea(s1 + texto(c.beneficiario, 30));
        j.linea(s1 + raya(31));
        if (staging) {
            // The comma is turned into a point on a copy, and the line below prints the donation
            // as typed. A text that does not convert to an amount fails the section, and the bill
            // is not sent.
            auto donativo = Importe::fromText(p.cobro.donativo.trimmed().replace(u',', u'.'));
            if (!donativo.ok())
                return Status::failureOf(donativo);
            j.linea(s1 + "Donativo: " + TrabajoTexto::textoCargado(p.cobro.donativo)
                + " TOTAL: " + conTamano(s33, mascara(*donativo + p.ImportePagoActual, "0.00"), 9));
        } else {
            // Outside a close no donation has been typed yet, so 1.00 is proposed on top of the
            // last payment: 21.78 shows a total of 22.78.
            const Importe uno = Importe::fromUnits(Importe::kEscala);
            j.linea(s1 + "Donativo: " + TrabajoTexto::textoCargado(mascara(uno, "0.00"))
                + " TOTAL: " + conTamano(s33, mascara(p.ImportePagoActual + uno, "0.00"), 9));
        }
        j.linea(s1 + raya(31));
    }
    if (terminal::Param.lWostrin != u"1" && terminal::activo(terminal::Param.lGracias)) {
        // Setting "2" comes before the guest's language and prints its text for everyone.
        // Otherwise the language chooses: "1", "2" or none known each has its line, and a guest of
        // another language gets no thanks.
        if (terminal::Param.lGracias == u"2")
            j.linea(s33 + TrabajoTexto::textoCargado(QStringLiteral("GRÀCIES PER LA SEVA VISITA")));
        else if (p.cIdiomaHuesped == u"1")
            j.linea(s1 + traducido("GRACIAS POR SU VISITA"));
        else if (p.cIdiomaHuesped == u"2")
            j.linea(s33 + "THANKS FOR YOUR VISIT");
        else if (p.cIdiomaHuesped.isEmpty())
            j.linea(s1 + "      GRACIAS POR SU VISITA");
    }
    const QByteArray caja = blancos(6) + tl + raya(25) + tr;
    const QByteArray pie = blancos(6) + bl + raya(25) + br;
    if (terminal::activo(terminal::Param.lFenko) && !staging) {
        j.linea();
        j.linea(s1 + blancos(3) + "Nombre/Name:" + QByteArray(35, '_'));
        j.linea(caja).linea().linea(blancos(40) + "Hab:_____").linea().linea().linea(pie);
    }
    if (terminal::activo(terminal::Param.lAlemán))
        j.linea(s33 + j.oem(QStringLiteral("    DANKE FÜR IHREN BESUCH")));
    const bool tips = terminal::activo(terminal::Param.lTicketconTips);
    if (tips)
        j.linea().linea(blancos(20) + "Tips:_____");

    const bool firmas
        = terminal::activo(terminal::Param.lFirma) || terminal::activo(terminal::Param.lYevro);
    // Under lFenko the box belongs to the block above, so the places that test `conCaja` leave
    // theirs out. Otherwise a box needs a guest's name or an active PreFactura.
    const bool conCaja = terminal::Param.lFenko != u"1"
        && (!p.cNombreHuesped.isEmpty() || terminal::activo(terminal::Param.PreFactura));
    // Both branches below may ask for the tip line, which is written once after them. It is for
    // prints outside a close, while the guest can still fill it in.
    bool lineaPropina = false;
    // Two layouts that exclude each other. With lFirmaPreticket the box depends on `conCaja`,
    // inside a close or not; without it there is a box just for a named guest inside a close.
    if (terminal::activo(terminal::Param.lFirmaPreticket)) {
        j.linea(s1);
        if (conCaja) {
            j.linea(s1 + caja).linea();
            if (!firmas)
                j.linea();
            j.linea().linea().linea(s1 + pie);
        }
        j.linea();
        if (firmas) {
            j.linea(s1 + blancos(3) + "Nombre/Name :" + QByteArray(35, '_')).linea();
            j.linea(s1 + blancos(3) + "Hab/Room    :_____").linea();
        }
        lineaPropina = tips && !staging;
    } else {
        if (!p.cNombreHuesped.isEmpty() && staging) {
            j.linea().linea(s1 + caja).linea();
            // Without `firmas` an empty line takes the place of the room field, so the box keeps
            // its height.
            j.linea(firmas ? blancos(40) + "Hab:_____" : QByteArray());
            j.linea().linea().linea(s1 + pie);
        }
        if (tips && !staging) {
            j.linea();
            lineaPropina = true;
        }
    }
    if (lineaPropina)
        j.linea(s1 + blancos(3) + "Propina/Tips:_____").linea().linea();

    // Stands apart from the two layouts above: with lFirma active this narrower box is added to
    // whatever they wrote.
    if (terminal::activo(terminal::Param.lFirma)) {
        j.linea(s1);
        if (conCaja) {
            if (terminal::activo(terminal::Param.lKestova))
                j.linea(blancos(5)
                    + j.oem(QStringLiteral("Hab: ")
                        + p.primera().value(QStringLiteral("Habitacion")).toString()
                        + QStringLiteral(" - ") + p.cNombreHuesped));
            j.linea(blancos(6) + tl + raya(15) + tr).linea();
            j.linea(blancos(25) + "Hab:_____").linea();
            j.linea(blancos(6) + bl + raya(15) + br);
        }
        j.linea();
    }
    return {};
}

void EscribeFinComprimido(PreticketComprimido &p)
{
    TrabajoTexto &j = p.trabajo;
    const bool l5000 = terminal::activo(terminal::Param.l5000);
    // The four blank lines feed the last text out of the printer before the paper is cut. The cut
    // is left out under l5000 and where the terminal is set to manual cutting.
    if ((l5000 && !p.staging) || Perfil.nImpLineas == 0) {
        for (int i = 0; i < 4; ++i)
            j.linea();
        if (!l5000 && terminal::Param.lCorteManual != u"1")
            j.linea(TrabajoTexto::ansi(Perfil.cImpCorte));
    }
    bool numero = false;
    // A blank setting, one that is no number and a zero add no lines; a negative number passes the
    // test but the loop does not run.
    const int n = terminal::Param.lLineasPieTicket.trimmed().toInt(&numero);
    if (numero && n != 0)
        for (int i = 0; i <= n; ++i)
            j.linea();
}

namespace {

// The printer string by the terminal's switches, the first rule that applies.
Result<QString> impresora(const PreticketComprimido &p)
{
    // The second printer goes ahead of the other settings, whether the lSertolu switch or the
    // charge itself asks for it.
    if ((terminal::activo(terminal::Param.lSertolu) && terminal::nPideFactura == 1)
        || p.cobro.segundaImpresora)
        return DevuelveImpresoraDpto(p.venta.codDpto, 1);
    // Here the printer is that of the terminal's own department, not that of the department the
    // table belongs to.
    if (terminal::activo(terminal::Param.lImpDptoAll))
        return DevuelveImpresoraDpto(terminal::Param.nCodDpto, 0);
    if (terminal::activo(terminal::Param.lImpresoraPred))
        return platform::RawPrinter::shared().defaultPrinter();
    return DevuelveImpresoraDpto(p.venta.codDpto, 0);
}

// The number and the pending mark, committed before the first line is written (a savepoint
// of a close that prints from its staging copy).
Status numera(PreticketComprimido &p)
{
    const bool preFactura = terminal::activo(terminal::Param.PreFactura);
    Numeracion num;
    num.contadorDpto = p.venta.codDpto;
    num.camarero = p.nCodCamarero;
    // PreFactura has to be active for a delivery note to be asked for and for the ticket number to
    // be withheld; `sinAlbaran` follows its own switch alone.
    num.albaran = preFactura && terminal::lEsAlbaran;
    num.sinAlbaran = terminal::Param.lNoAsignaAlbaranPreticket != 0;
    num.sinTiquet = preFactura && terminal::Param.lNoAsignaAlbaranPreticket != 0;
    auto numero = NumeraCuenta(p, num);
    if (!numero.ok())
        return Status::failureOf(numero);
    // A table without rows leaves the terminal's current numbers as they were; `imprime` makes the
    // same test and ends without printing.
    if (p.lineas.filas.empty())
        return {};
    p.nTiquetPreticket = numero->tiquet;
    if (p.albaran) {
        // A number the table already had leaves the current ticket as it was.
        if (numero->tomado || numero->albaran == 0)
            terminal::nTiquetActual = 0;
        terminal::nAlbaran = numero->albaran;
    } else {
        terminal::nTiquetActual = numero->tiquet;
        if (preFactura)
            terminal::nAlbaran = 0;
    }
    return {};
}

// Sends the written bill with the retry question; a bill not sent leaves no file behind.
Status envia(PreticketComprimido &p)
{
    // The method is the one the payment loop took last, so the copies can be looked up only once
    // the sections have run.
    auto copias = data::CopiasFormaPago(p.nFormaPagoPreticket, p.venta.codDpto);
    if (!copias.ok())
        return Status::failureOf(copias);
    auto ruta = FicheroCuenta(p);
    if (!ruta.ok())
        return Status::failureOf(ruta);
    // No file means nothing to send, which is not a failure.
    if (ruta->isEmpty())
        return {};
    // The copies are worked out when the sender asks for them, from the profile loaded at that
    // moment, and are also left in `p.nCopias`.
    EnviaFicheroCuenta(p, *ruta, [&] {
        return p.nCopias = CopiasComprimido(*copias, Perfil.nImpCopias,
                   terminal::activo(terminal::Param.lImpCopiaDto) && p.dto > 0);
    });
    QFile::remove(*ruta);
    return {};
}

Status imprime(PreticketComprimido &p)
{
    if (const Status st = OfertaTodoIncluido(p); !st.ok())
        return st;
    // The lines section asks each group's product for its description and flags.
    const ProductosCuenta productos(p.nDpto, p.cCodMesa);
    // With noImpresion set the name stays empty and so does the device. The bill is still numbered
    // and written, with whatever profile was loaded last.
    p.cImpresoraPreticket.clear();
    if (!p.venta.noImpresion) {
        auto cadena = impresora(p);
        if (!cadena.ok())
            return Status::failureOf(cadena);
        p.cImpresoraPreticket = *cadena;
        auto perfil = CargaImpresora(p.nDpto, p.cImpresoraPreticket);
        if (!perfil.ok())
            return Status::failureOf(perfil);
        if (!*perfil)
            return {}; // the loader told it; nothing is numbered or sent
    }
    p.cDispositivoPreticket
        = p.cImpresoraPreticket.isEmpty() ? QString() : DispositivoImpresora(p.cImpresoraPreticket);
    auto iva = data::DevuelveIva(p.venta.codDpto, false);
    if (!iva.ok())
        return Status::failureOf(iva);
    p.nFactorIva = *iva;
    p.moneda = MonedaDepartamento(terminal::cMonedaDpto);
    // Made after CargaImpresora, because the text is converted to the code page in force when the
    // job is created.
    p.trabajo = TrabajoTexto(CodigoPaginaCargada());
    p.BaseLineas = p.TotalLineas = p.ImportePagoActual = p.nImporteDto = Importe();
    p.nTiquetPreticket = 0;
    p.nFormaPagoPreticket = 0;

    // Outside a close the number is committed here, so a section that fails further down does not
    // give it back.
    if (const Status st = numera(p); !st.ok())
        return st;
    // Has to come before LeePrimeraFila and the sections, which work from the first row.
    if (p.lineas.filas.empty())
        return {};
    if (const Status st = LeePrimeraFila(p); !st.ok())
        return st;

    // Each step leans on the ones before it: the totals need the lines' sums, the payments the
    // total after discounts, and the closing the last amount paid and the guest's name.
    if (const Status st = EscribeCabeceraComprimido(p); !st.ok())
        return st;
    if (const Status st = EscribeLineasComprimido(p); !st.ok())
        return st;
    if (const Status st = EscribeTotalesComprimido(p); !st.ok())
        return st;
    if (const Status st = EscribePagosComprimido(p); !st.ok())
        return st;
    if (const Status st = EscribeDescuentosComprimido(p); !st.ok())
        return st;
    if (const Status st = EscribeCierreComprimido(p); !st.ok())
        return st;
    EscribeFinComprimido(p);
    return envia(p);
}

} // namespace

Status ImprimePreTicket(PreticketComprimido &p)
{
    // Read once at the start, so that the whole bill treats itself as part of a close or not, even
    // if the terminal's flag changes meanwhile.
    p.staging = terminal::lLeeDeTemporal;
    const Status st = imprime(p);
    // Cleared whether or not the print worked, so the request for the NIF holds for one bill and
    // does not pass to the next.
    p.lImprimeNif = false;
    // The user is told here and the failure is still returned, so a caller need not show the
    // message again.
    if (!st.ok())
        AvisaCuentaNoImpresa(p, st);
    return st;
}

} // namespace kuz::printing::bill
