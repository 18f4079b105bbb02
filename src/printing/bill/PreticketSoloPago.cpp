/*
 * Prints a table's bill together with its payments, for the handheld and for the ticket. Both
 * entry points set the mode flags and call imprime, which resolves printer, tax factor, currency
 * and number, then runs six sections in a fixed order. The sections share one PreticketSoloPago:
 * they append to its trabajo buffer and leave totals, payment kind and guest name for later
 * sections, and one of them also stores the pending payment. A factor above 1 means prices include
 * VAT (1.10 for 10 %); below 1 it is the bare rate still to be added (0.10).
 */
#include "printing/bill/PreticketSoloPago.h"

#include "common/Numeros.h"
#include "common/Secuencias.h"
#include "common/Texto.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "data/tira/Operaciones.h"
#include "data/tira/Totales.h"
#include "platform/core/Clock.h"
#include "platform/db/RelaxedTransaction.h"
#include "printing/ComprobacionImpresora.h"
#include "printing/EnvioImpresora.h"
#include "printing/ImpresorasDpto.h"
#include "printing/PerfilImpresora.h"
#include "printing/ProgramasExternos.h"
#include "printing/bill/CalculosPago.h"
#include "printing/bill/CamposCuenta.h"
#include "printing/bill/ComunPreticket.h"
#include "printing/bill/ImprimePreticket.h"
#include "printing/bill/PagosCuenta.h"
#include "printing/bill/PiezasPie.h"
#include "printing/bill/PreticketAntiguo.h"
#include "printing/bill/SeccionCabecera.h"
#include "printing/bill/SeccionLineas.h"
#include "printing/bill/SeccionPagos.h"
#include "printing/bill/SeccionPie.h"
#include "printing/ticket/PiezasTicket.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QFile>
#include <QSqlRecord>

#include <map>

namespace kuz::printing::bill {

using namespace campos;

namespace {

using M = MonedaComprimido;

QByteArray regla(const PreticketSoloPago &p)
{
    return raya(p.ancho);
}

QByteArray fechaHora()
{
    // The clock is read once, so the date and the time belong to the same instant even when the
    // bill is printed at midnight. The hours run from 00 to 23, because the format carries no
    // AM/PM mark.
    const QDateTime ahora = platform::Clock::now();
    return TrabajoTexto::textoCargado(ahora.date().toString(QStringLiteral("dd-MM-yyyy"))
        + QStringLiteral(" / ") + ahora.time().toString(QStringLiteral("hh:mm")));
}

bool impH5000()
{
    return terminal::activo(terminal::Param.lImpH5000);
}

// The document line: the first form whose condition holds.
QByteArray lineaDocumento(const PreticketSoloPago &p)
{
    // The delivery note is tested before the copy flag, so its number is printed on copies as
    // well.
    if (p.staging && p.albaran)
        return "Albaran   : " + R(p.nAlbaran, 9);
    if (p.staging && p.copia)
        return " ";
    if (p.staging)
        return "Factura   : " + R(p.nTiquet, 9) + "    " + "Camarero: " + R(p.nCodCamarero, 4)
            + "  Pax: " + R(p.comensales, 4);
    if (p.albaran)
        return "Albaran   : " + R(p.nAlbaran, 9) + "    Pax  : " + R(p.comensales, 4);
    // Tested before the copy flag: this layout repeats the ticket number on copies, where the
    // plain layout returns an empty line.
    if (impH5000())
        return blancos(5) + "Tiquet    : " + R(p.nTiquet, 9);
    if (p.copia)
        return {};
    return "Tiquet    : " + R(p.nTiquet, 9) + "  " + "Camarero: " + R(p.nCodCamarero, 3)
        + "  Pax: " + R(p.comensales, 4);
}

} // namespace

// Heads the bill with document number, table, waiter, guest and column titles. On a copy most
// texts are replaced by a blank line rather than left out, so the rows keep their place on the
// paper. The lImpH5000 layout ignores the copy flag for the table and guest lines and shifts its
// text five columns to the right.
Status EscribeCabeceraSoloPago(PreticketSoloPago &p)
{
    TrabajoTexto &j = p.trabajo;
    auto t = tamanos();
    // The size codes are obtained before the first line is written, so a failure here leaves the
    // buffer as it was.
    if (!t.ok())
        return Status::failureOf(t);
    j.linea(lineaDocumento(p));

    const QByteArray mesa = R(p.cCodMesa, 4);
    if (impH5000()) {
        j.linea(blancos(5) + "Mesa      : " + mesa + blancos(9) + fechaHora());
        j.linea(blancos(5) + "Camarero  : " + R(p.nCodCamarero, 4) + blancos(7)
            + "Pax  : " + R(p.comensales, 4));
    } else if (terminal::activo(terminal::Param.lAmpliaMesa)) {
        // The enlarged size is wrapped around the table code alone; the normal size has to come
        // back before the date, or the rest of the line would be enlarged too.
        j.linea(p.copia ? QByteArray()
                        : "Mesa      : " + t->grande + mesa + blancos(9) + t->normal + fechaHora()
                    + t->normal);
    } else {
        j.linea(p.copia ? QByteArray(" ") : "Mesa      : " + mesa + blancos(9) + fechaHora());
    }

    // The guest is looked up on every print, copies too: the closing block needs the language.
    const QString hab = LeeHuespedPreticket(p);
    if (!p.cNombreHuesped.trimmed().isEmpty()) {
        // The whole text is converted in one go, so accented letters in the guest's name reach the
        // buffer in the printer's code page like the fixed labels.
        const QByteArray linea
            = j.oem(QStringLiteral("Hab: ") + hab + QStringLiteral(" - ") + p.cNombreHuesped);
        if (impH5000())
            j.linea(blancos(5) + linea);
        else
            j.linea(p.copia ? QByteArray() : linea);
    }

    j.linea(p.copia ? QByteArray() : regla(p));
    switch (p.moneda) {
    case M::Pesetas:
        // The peseta titles are printed on copies too; only the euro titles have a blank form.
        j.linea(j.oem(QStringLiteral("Uni Descripción                ") + QString(10, u' ')
            + QStringLiteral("P/U    Pts.")));
        break;
    case M::Euros:
        if (impH5000())
            j.linea(blancos(5)
                + j.oem(QStringLiteral("Uni Descripción           ") + QString(10, u' ')
                    + QStringLiteral("P/U    Eur.")));
        else if (p.copia)
            j.linea();
        else
            j.linea(j.oem(QStringLiteral("Uni Descripción                ") + QString(10, u' ')
                + QStringLiteral("P/U    Eur.")));
        break;
    case M::Ninguna:
        break;
    }
    j.linea(p.copia ? QByteArray() : regla(p));
    return {};
}

namespace {

// Decides from the quantity's regional text whether it needs decimals: 1.5 is written with a comma
// and counts as fractional, 2 has none and counts as whole. The callers then choose between the
// "0.00" and "#0" masks.
bool fraccion(double unidades)
{
    return common::TextoDeValor(QVariant(unidades)).contains(u',');
}

QByteArray lineaPedido(const TrabajoTexto &j, const QString &uds, const QString &desc,
    const QString &precio, const QString &importe)
{
    return LineaPedidoCuenta(j, 3, uds, desc, precio, importe);
}

} // namespace

// Joins one item line: quantity in anchoUds columns, a space, the description, two spaces, the
// price in 6 and the amount in 7. The description is not padded here, so the price column lines up
// only if the caller passes descriptions of equal length. With a quantity width of 3, everything
// but the description takes 20 columns.
QByteArray LineaPedidoCuenta(const TrabajoTexto &j, int anchoUds, const QString &uds,
    const QString &desc, const QString &precio, const QString &importe)
{
    return j.oem(r(uds, anchoUds) + u' ' + desc + QStringLiteral("  ") + r(precio, 6) + u' '
        + r(importe, 7));
}

// Writes the shared-bill rows and a short closing rule. enEuros forces the euro layout whatever
// the ticket's currency; otherwise p.moneda decides. On copies the euro rows become blank lines
// while peseta rows are still printed. With no currency the rows write nothing, but the closing
// line is still added.
Status EscribeEscoteCuenta(PreticketSoloPago &p, bool enEuros)
{
    TrabajoTexto &j = p.trabajo;
    const M moneda = enEuros ? M::Euros : p.moneda;
    auto filas = EscribeFilasEscote(
        p,
        [&](const FilaEscote &f) {
            const double u = f.unidades;
            const Importe &precio = f.precio;
            const Importe &importe = f.importe;
            if (moneda == M::Pesetas)
                j.linea(lineaPedido(
                    j, F(u, "#0"), f.descripcion, F(precio, "#,##0"), F(importe, "#,##0")));
            else if (moneda == M::Euros && p.copia)
                j.linea();
            else if (moneda == M::Euros)
                j.linea(lineaPedido(j, F(u, fraccion(u) ? "0.00" : "#0"), f.descripcion,
                    F(precio, "0.00"), F(importe, "0.00")));
            return true;
        },
        moneda == M::Pesetas);
    if (!filas.ok())
        return Status::failureOf(filas);
    j.linea(p.copia ? QByteArray() : blancos(10) + raya(20));
    return {};
}

// Prints the item lines and builds the two sums the later sections rely on: nBaseLineas without
// VAT and nTotalLineas as sold. Only the first is reset here; nTotalLineas goes on from the value
// it already holds. It must run before the totals and the pending payment, which read both.
Status EscribeLineasSoloPago(PreticketSoloPago &p)
{
    TrabajoTexto &j = p.trabajo;
    p.nBaseLineas = Importe();
    if (p.escote)
        if (const Status st = EscribeEscoteCuenta(p, false); !st.ok())
            return st;

    const double f = p.nFactorIva;
    LecturaLineasCuenta lectura;
    // Set before the walk because RecorreLineasCuenta receives the whole ticket. LeePrimerPago's
    // answer replaces this value in the totals section. The check on the groups keeps an empty
    // bill from reading a first row.
    if (terminal::activo(terminal::Param.lInviCoste) && !p.lineas.agrupadas.empty())
        p.nFormaPago0 = p.primera().value(QStringLiteral("Fp0")).toInt();
    return RecorreLineasCuenta(p, lectura, p.nTipoPago0, [&](const LineaCuenta &c) -> Status {
        const LineaAgrupada &l = *c.agrupada;
        const QString &desc = c.descripcion;
        const double u = l.sumaUnidades;
        const Importe P = l.importe;
        // Only euros are printed at cost.
        const bool aCoste = p.moneda == M::Euros && c.aCoste;
        // nCosteCopa keeps the cost of the last line sold at cost. An older value does no harm on
        // other lines, since K is used only under aCoste.
        if (aCoste)
            p.nCosteCopa = c.coste;
        const Importe K = p.nCosteCopa;
        // Four decimals are kept in the product so that fractional quantities are not rounded
        // before the tax is taken out or the sum is made.
        const Importe UP = P.multiplica(u, 4);

        switch (p.moneda) {
        case M::Pesetas:
            // With VAT included the tax is divided out of the line; with VAT added the amount is
            // already net. Peseta sums keep their four decimals, and the mask alone shows whole
            // units.
            p.nBaseLineas += f > 1 ? UP.divide(f, 4) : UP;
            j.linea(lineaPedido(j, F(u, "#0"), desc, F(P, "#,##0"), F(UP, "#,##0")));
            p.nTotalLineas += UP;
            break;
        case M::Euros:
            // A line at cost enters the base undivided, since the cost is treated as net.
            // Otherwise 2 units at 2.75 with a factor of 1.10 give 5.50 in the total and 5.00 in
            // the base, rounded line by line.
            if (aCoste)
                p.nBaseLineas += K.multiplica(u, 2);
            else
                p.nBaseLineas += f > 1 ? UP.divide(f, 2) : UP.redondea(2);
            if (!fraccion(u)) {
                // The order of these tests matters. The lImpH5000 layout prints every whole
                // quantity, zero and copies included, with the description cut to 25 characters.
                // Lines at cost come next and are also printed on copies. Only after those does a
                // zero quantity print nothing and a copy leave a blank line.
                if (impH5000())
                    j.linea(lineaPedido(j, F(u, "#0"), desc.left(25), F(P, "0.00"), F(UP, "0.00")));
                else if (aCoste)
                    j.linea(lineaPedido(
                        j, F(u, "#0"), desc, F(K, "0.00"), F(K.multiplica(u, 4), "0.00")));
                else if (u == 0)
                    ;
                else if (p.copia)
                    j.linea();
                else
                    j.linea(lineaPedido(j, F(u, "#0"), desc, F(P, "0.00"), F(UP, "0.00")));
            } else if (p.copia) {
                j.linea();
            } else {
                j.linea(lineaPedido(j, F(u, "0.00"), desc, F(P, "0.00"), F(UP, "0.00")));
            }
            // Rounded after each line, so the running total always stands at whole cents and
            // matches what is printed as the bill's total.
            p.nTotalLineas = (p.nTotalLineas + (aCoste ? K.multiplica(u, 4) : UP)).redondea(2);
            break;
        case M::Ninguna:
            break;
        }
        return {};
    });
}

namespace {

// "Cents" and "Whole": the figure as its mask writes it, read back.
Importe centimos(Importe x)
{
    return x.redondea(2);
}

Importe enteros(Importe x)
{
    return x.redondea(0);
}

// Tax label A (VAT added) and B (VAT included): the fixed labels and the plain rate. The
// handheld's bill writes "16%" from above 7 %, the ticket from above 8 %.
QString etiquetaA(double f, bool pda)
{
    // A rate of 0.08 shows the difference: it is above the handheld's limit, so that bill writes
    // "16%", while the ticket's limit is not exceeded and it writes the plain 8.
    if (f > (pda ? 0.07 : 0.08))
        return terminal::Param.cImpuesto + QStringLiteral("16%");
    return EtiquetaImpuesto(terminal::Param.cImpuesto, f * 100, false);
}

QString etiquetaB(double f, int tipoPago, bool pda)
{
    // For payment kinds 2 and 3 the label is fixed and does not depend on the factor; the amount
    // printed beside it still comes from the real factor. For the other kinds a factor of 1.10 is
    // turned into a rate of 10.
    if (tipoPago == 2 || tipoPago == 3)
        return terminal::Param.cImpuesto + (pda ? QStringLiteral("7%") : QStringLiteral("8%"));
    return EtiquetaImpuesto(terminal::Param.cImpuesto, (f - 1) * 100, false);
}

// The fixed rate forms of VAT included, by layout: the one figure with a form of its own (read
// as the regional text "1,18" or "1,16") and the peseta labels.
struct FormasIncluido
{
    double figura;
    const char *tasaFigura; // the label of that figure
    const char *tasaPesetas; // the peseta label of any other figure
};

FormasIncluido formasIncluido(bool pda)
{
    if (pda)
        return { 1.16, "16%", "7%" };
    return { 1.18, "18%", "8%" };
}

} // namespace

// Applies the discounts and prints the totals, in one half for VAT added and one for VAT included.
// It also settles nTipoPago0, which the pending payment section tests afterwards. It expects
// nBaseLineas and nTotalLineas to be complete.
Status EscribeTotalesSoloPago(PreticketSoloPago &p)
{
    TrabajoTexto &j = p.trabajo;
    j.linea(p.copia ? QByteArray() : regla(p));

    // Called with the total as the lines left it, before any discount. The kind it returns
    // replaces nTipoPago0 and selects branches further down.
    auto pago = LeePrimerPago(p, p.nTipoPago0, p.nTotalLineas);
    if (!pago.ok())
        return Status::failureOf(pago);
    p.nFormaPago0 = pago->formaPago;
    p.nImportePago0 = pago->importe;
    p.nTipoPago0 = pago->tipo;

    auto t = tamanos();
    if (!t.ok())
        return Status::failureOf(t);
    const double f = p.nFactorIva;
    // A reference, not a copy: each discount taken from T changes the ticket's own total, and the
    // payments section works from the reduced figure.
    Importe &T = p.nTotalLineas;
    const Importe club = p.dtoClub;
    const QString &imp = terminal::Param.cImpuesto;
    const QByteArray b20 = blancos(20), b8 = blancos(8);
    // At a close the enlarged code is left empty, so the total is printed in the current size
    // through the same expressions.
    const QByteArray grande = p.staging ? QByteArray() : t->grande;

    // VAT added: T stays net throughout. With 50.00 and a factor of 0.10 the bill shows a subtotal
    // of 50.00, a tax of 5.00 and a total of 55.00, yet nTotalLineas remains 50.00 for the
    // sections that follow.
    if (f < 1) {
        if (!club.isZero()) {
            if (p.moneda == M::Pesetas) {
                j.linea(b20 + "Descuento :" + R(F(club, "#,0"), 21) + " -");
                T = T - club;
            } else if (p.moneda == M::Euros) {
                j.linea(p.copia
                        ? QByteArray()
                        : b20 + "Descuento :" + R(QStringLiteral(" -") + F(club, "0.00"), 21));
                T = centimos(T - club);
            }
        }
        if (p.moneda == M::Pesetas) {
            j.linea(b20 + "Subtotal  :" + R(F(T, "#,0"), 21));
            j.linea(b20 + L(imp + QStringLiteral("7%"), 14) + ":"
                + R(F(PorFactor(T, f, 4), "#,0"), 21));
            j.linea(b20 + "Total Pts.:" + R(F(PorFactor(T, f + 1, 4), "#,0"), 21));
            return {};
        }
        if (p.moneda != M::Euros)
            return {};
        // The percentage is worked on what the club discount has left: 100.00 less a club discount
        // of 10.00 is 90.00, 10 % of that is 9.00, and T ends at 81.00. Swapping the two steps
        // would give 80.00.
        if (p.dto > 0) {
            p.nImporteDto = T.porcentaje(p.dto, 2);
            T = centimos(T - p.nImporteDto);
            j.linea(b20 + "Descuento :" + R(QStringLiteral("-") + F(p.nImporteDto, "0.00"), 21));
        }
        // An invitation shows the net total and stops here, with no tax line and no tax in the
        // figure.
        if (p.nTipoPago0 == 3) {
            j.linea(p.copia ? QByteArray() : b20 + "Total Euros.:" + R(F(T, "0.00"), 19));
            return {};
        }
        if (terminal::Param.lWostrin != u"1") {
            if (p.copia) {
                for (int i = 0; i < 5; ++i)
                    j.linea();
            } else {
                if (!p.pda)
                    j.linea();
                j.linea(b20 + "Subtotal  :" + R(F(T, "0.00"), 21));
                j.linea(
                    b20 + L(etiquetaA(f, p.pda), 10) + ":" + R(F(PorFactor(T, f, 4), "0.00"), 21));
                j.linea(b20 + raya(32));
            }
        }
        j.linea(p.copia
                ? QByteArray()
                : b20 + "Total Euros.:" + RS(grande, F(PorFactor(T, f + 1, 4), "0.00"), 19));
        // No closing rule: the enlarged size stays until a later line sets another.
        return {};
    }

    // The club discount is held net while T includes VAT, so it is raised by the factor before it
    // is subtracted: 10.00 at 1.10 takes 11.00 off T. Pesetas are then rounded to whole units and
    // euros to cents.
    if (!club.isZero()) {
        if (p.moneda == M::Pesetas) {
            j.linea(b20 + "Descuento :" + R(F(club, "#,0"), 21) + " -");
            T = enteros(T - PorFactor(club, f, 4));
        } else if (p.moneda == M::Euros) {
            j.linea(b20 + "Descuento :" + R(QStringLiteral(" -") + F(club, "0.00"), 21));
            T = centimos(T - PorFactor(club, f, 4));
        }
    }
    const FormasIncluido formas = formasIncluido(p.pda);
    // An exact comparison of doubles: the factor has to be the very value of the literal, and any
    // other one goes to the general breakdown below.
    const bool figura = f == formas.figura;
    if (p.moneda == M::Pesetas) {
        const char *tasa = figura ? formas.tasaFigura : formas.tasaPesetas;
        if (figura || !p.copia)
            j.linea(b8 + "Total Ptas " + L(imp + QString::fromLatin1(tasa), 14)
                + " Inc:" + R(F(T, "#,0"), 19));
        else
            j.linea();
    } else if (p.moneda == M::Euros && figura) {
        j.linea(blancos(9) + "Total Euros " + L(imp + QString::fromLatin1(formas.tasaFigura), 10)
            + " Inc:" + R(F(T, "0.00"), 16));
    } else if (p.moneda == M::Euros) {
        if (p.dto > 0) {
            // The percentage is taken on the net base and the total is rebuilt from it. With a
            // base of 100.00, a 10 % discount and a factor of 1.10, nImporteDto is 10.00 and T
            // goes from 110.00 to 99.00. The line shows 11.00, the drop a customer can check
            // against the item lines.
            p.nImporteDto = p.nBaseLineas.porcentaje(p.dto, 2);
            const Importe antes = T;
            T = PorFactor(p.nBaseLineas - p.nImporteDto, f, 2);
            // Under the lines as sold, with no base between, the discount is what leaves their
            // total (with a club discount as well, the percentage's own amount).
            const Importe mostrado = club.isZero() ? antes - T : p.nImporteDto;
            j.linea(blancos(19) + "Descuento :" + R(QStringLiteral("-") + F(mostrado, "0.00"), 22));
        }
        // Split only after the discounts, so that base and tax add up to the total printed below
        // them.
        const data::BaseCuota iva = data::DesglosaIva(T, f);
        // The handheld's bill: the total carries the department's rate, and a bill not charged
        // to a room or an invitation has its labels translated and a longer rule.
        const bool casaOInvitacion = p.nTipoPago0 == 2 || p.nTipoPago0 == 3;
        const bool traduce = p.pda && !casaOInvitacion;
        j.linea(b8 + (traduce ? traducido("Base Imp. :") : QByteArray("Base Imp. :"))
            + R(F(iva.base, "0.00"), 32));
        j.linea(b8 + L(etiquetaB(f, p.nTipoPago0, p.pda), 10) + ":" + R(F(iva.cuota, "0.00"), 32));
        j.linea(traduce ? raya(p.ancho + 1) : regla(p));
        const QString tasaTotal
            = p.pda ? EtiquetaImpuesto(imp, (f - 1) * 100, false) : imp + QStringLiteral("8%");
        j.linea(b8 + (traduce ? traducido("Total Euros ") : QByteArray("Total Euros "))
            + L(tasaTotal, 8) + " Inc:" + RS(grande, F(T, "0.00"), 18));
    }
    // The normal size is sent before the closing rule because the total line may have left the
    // enlarged one active.
    j.linea(t->normal + regla(p));
    return {};
}

// Stores the bill as a pending payment, or as an invitation at cost, and brings the first row in
// memory into line with it. It has three outcomes: the sales screen or an all-inclusive room
// stores the pending method; an invitation under lInviCoste stores its cost; anything else changes
// no payment. It needs nBaseLineas and nTipoPago0 from the earlier sections.
Status GuardaPendienteSoloPago(PreticketSoloPago &p)
{
    const bool todoIncluido = terminal::cHabitacionAllInc == u"S";
    const bool ventas = p.llamador == Llamador::Ventas;
    p.nTotalNeto = p.nBaseLineas; // the amount the pending slot is worked from
    // Needs at least one row, since front() on an empty container is undefined. imprime returns
    // before the sections when there are none.
    QSqlRecord &primera = p.lineas.filas.front();
    // Leaves the row with a single payment: the base in slot 0, zero in slots 1 to 4 and the given
    // method. EscribePagosSoloPago reads slots until it meets a zero, so amounts left over from an
    // earlier payment would be printed if they were not cleared. Called only after the write has
    // succeeded.
    const auto muestra = [&](int formaPago) {
        // The payment lines read the first row as the write left it.
        primera.setValue(QStringLiteral("Imp0"), p.nBasePago.toVariant());
        for (const char *c : { "Imp1", "Imp2", "Imp3", "Imp4" })
            primera.setValue(QString::fromLatin1(c), Importe().toVariant());
        primera.setValue(QStringLiteral("Fp0"), formaPago);
    };
    if (ventas || todoIncluido) {
        auto forma = FormaPagoPendiente(todoIncluido, p.venta.codDpto);
        if (!forma.ok())
            return Status::failureOf(forma);
        if (const Status st = GuardaPagoPendiente(p, *forma); !st.ok())
            return st;
        muestra(*forma);
        // The tables are refreshed after the write, never before it, and only if a callback was
        // supplied. A bill printed from the payment screen does not trigger it.
        if (p.llamador != Llamador::Cobro && !p.lNoRefrescaMesas && p.refrescaMesas)
            p.refrescaMesas();
        return {};
    }
    if (!terminal::activo(terminal::Param.lInviCoste) || p.nTipoPago0 != 3)
        return {};
    // The invitation at cost: with prices net of VAT the lines take their products' cost for
    // good, in the same write as the slot.
    const int forma = p.nFormaPago0;
    // An invitation's amount is the net sum of the lines less the club discount, which is net as
    // well, so no factor is applied: 30.00 less 5.00 stores 25.00.
    p.nBasePago = (p.nTotalNeto - p.dtoClub).redondea(2);
    const Status st = GuardaInvitacionCoste(p.staging, p.lineas, p.nFactorIva, p.nBasePago, forma);
    if (!st.ok())
        return st;
    muestra(forma);
    return {};
}

namespace {

// The lines of a table with no payment stored: the club discount and the taxes of the total
// the sales screen shows.
Status sinPagos(PreticketSoloPago &p, const Tamanos &t)
{
    TrabajoTexto &j = p.trabajo;
    const double f = p.nFactorIva;
    const Importe club = p.dtoClub;
    const QString &imp = terminal::Param.cImpuesto;
    // A local copy, unlike in the totals section: the club discount taken off here changes only
    // what is printed, and the ticket's totals stay as they are.
    Importe T = p.staging ? p.cobro.total : p.venta.total;
    // Decoded before the first line, so a bad bold sequence in the profile fails without leaving
    // half a block in the buffer.
    auto negrilla = TrabajoTexto::codes(Perfil.cImpNegrillaON);
    if (!negrilla.ok())
        return Status::failureOf(negrilla);
    const QByteArray b11 = blancos(11);
    // With VAT included one total line and the rate are enough. The net discount is raised by the
    // factor first, and the rate shown is the factor less one: 1.10 prints 10.00 %.
    if (f > 1) {
        if (p.moneda == M::Ninguna)
            return {};
        const char *m = p.moneda == M::Pesetas ? "#,0" : "0.00";
        if (!club.isZero()) {
            const Importe c = PorFactor(club, f, 4);
            j.linea(t.normal + blancos(20) + "Dto. Club :" + R(F(c, m), 21) + " -");
            T = p.moneda == M::Pesetas ? enteros(T - c) : centimos(T - c);
        }
        j.linea(b11 + *negrilla + " Pts  " + L(imp, 8) + " Incl.: " + RS(t.grande, F(T, m), 21));
        j.linea(t.normal + b11 + L(imp, 5) + " (" + R(F((f - 1) * 100, "0.00"), 5) + "%)");
        return {};
    }
    if (!club.isZero()) {
        j.linea(blancos(20) + "Dto. Club :" + R(F(club, "#,0"), 21) + " -");
        T = T - club;
    }
    // With VAT added the subtotal, tax and total are printed for pesetas only; in the other
    // currencies this branch writes no more than the club discount.
    if (p.moneda == M::Pesetas) {
        j.linea(b11 + "Sub   Total        :" + R(F(T, "#,0"), 21));
        j.linea(b11 + L(imp, 8) + " (" + R(F(f * 100, "0.00"), 5)
            + "%)  :" + R(F(PorFactor(T, f, 4), "#,0"), 21));
        j.linea(b11 + *negrilla + " Pts  " + L(imp, 5)
            + " Incl.  :" + R(F(PorFactor(T, f + 1, 4), "#,0"), 21));
    }
    return {};
}

// The handheld's bill with no payment stored: only the club discount, with VAT included in
// its currency after the normal size, otherwise net and in whole units whatever the currency.
void clubSinPagos(PreticketSoloPago &p, const Tamanos &t)
{
    const Importe club = p.dtoClub;
    if (club.isZero())
        return;
    const double f = p.nFactorIva;
    if (f <= 1) {
        p.trabajo.linea(blancos(20) + "Dto. Club :" + R(F(club, "#,0"), 21) + " -");
        return;
    }
    if (p.moneda == M::Ninguna)
        return;
    const char *m = p.moneda == M::Pesetas ? "#,0" : "0.00";
    p.trabajo.linea(
        t.normal + blancos(20) + "Dto. Club :" + R(F(PorFactor(club, f, 4), m), 21) + " -");
}

// One slot's lines by its kind, the VAT mode and the currency.
void lineasSlot(PreticketSoloPago &p, const Tamanos &t, int i, const SlotPago &s, Importe A)
{
    TrabajoTexto &j = p.trabajo;
    const QByteArray &s1 = t.normal, &s33 = t.grande;
    const bool incluido = p.nFactorIva > 1;
    const bool primero = i == 0;
    const bool pta = p.moneda == M::Pesetas, eur = p.moneda == M::Euros;
    const QByteArray D = p.cDescFormaPago.value_or(QByteArray());
    const QString H = s.habitacion.isNull() ? QString() : s.habitacion.toString();
    const QString s33t = QString::fromLatin1(s33);
    // The size code is joined to the figure before padding, so the width given has to leave room
    // for the code's own characters as well as the digits.
    const auto rs = [&](const QString &v, int w) { return r(s33t + v, w); };
    // Makes sense only when the factor is a bare rate: 20.00 at 0.10 becomes 22.00. Only the euro
    // room line with VAT added uses it; the others print the amount as received.
    const Importe conIva = PorFactor(A, p.nFactorIva + 1, 4);
    switch (p.nTipoPago0) {
    case 2:
        if (pta)
            j.linea((primero ? QByteArray("Forma de Pago: ") : QByteArray())
                + j.oem((primero ? QString() : QString(10, u' ')) + QStringLiteral("Hab./Sal. ")
                    + r(H, 4) + QStringLiteral(" :") + r(F(A, "#,0"), 21)));
        else if (eur && incluido)
            j.linea((primero ? QByteArray("Forma de Pago: ") : QByteArray())
                + j.oem((primero ? QString() : QString(10, u' ')) + QStringLiteral("Hab./Sal. ")
                    + r(H, 4) + QStringLiteral(" :") + rs(F(A, "0.00"), primero ? 19 : 21)));
        else if (eur)
            j.linea(s1 + (primero ? QByteArray("Forma de Pago: ") : QByteArray())
                + j.oem((primero ? QString() : QString(10, u' ')) + QStringLiteral("Hab./Sal. ")
                    + r(H, 4) + QStringLiteral(" :") + rs(F(conIva, "0.00"), 21)));
        return;
    // The first slot of an invitation with VAT included shows the bill's total instead of the
    // slot's own amount; later slots show their own.
    case 3:
        if (pta)
            j.linea((primero ? blancos(5) + "Forma de Pago: " : blancos(20)) + D + ":"
                + R(F(A, "#,0"), 21));
        else if (eur)
            j.linea(s1 + (primero ? blancos(5) + "Forma de Pago: " : blancos(20)) + D + ":"
                + RS(s33, F(primero && incluido ? p.nTotalLineas : A, "0.00"), 21));
        // This also reaches the closing section: the slot's room text takes the place of the
        // guest's name, and the closing section decides on signature boxes by whether that name is
        // empty.
        if (eur && primero && !s.habitacion.isNull())
            p.cNombreHuesped = H;
        return;
    // The caller lets only kinds 0 to 4 through, so kinds 0, 1 and 4 arrive here. The first slot
    // carries the "Forma de Pago" label; later ones are indented to sit under it.
    default:
        if (pta && incluido)
            j.linea(s1 + (primero ? blancos(4) + "Forma de Pago: " : blancos(20)) + D + ": "
                + R(F(A, "#,0"), 21));
        else if (pta)
            j.linea((primero ? blancos(5) + "Forma de Pago: " : blancos(20)) + D + ": "
                + R(F(A, "#,0"), 21));
        else if (eur && !primero)
            j.linea(s1 + blancos(20) + D + ": " + RS(s33, F(A, "0.00"), 21));
        else if (eur && !incluido && Perfil.nImpLineas > 0)
            j.linea(s1 + blancos(5) + "Forma de Pago: " + D + ": "
                + RS(s33, F(A, "0.00"), p.pda ? 28 : 30));
        // The first cash slot of VAT added on a roll has no line under lWostrin.
        else if (eur && (incluido || terminal::Param.lWostrin != u"1"))
            j.linea(s1 + blancos(5) + "Forma de Pago: " + D + ": " + RS(s33, F(A, "0.00"), 21));
    }
}

} // namespace

// Prints the stored payments, or the unpaid form of the bill, then the discounted payment, the
// tips and the equivalent. It must follow GuardaPendienteSoloPago, whose changes to the first row
// it reads. The last slot read leaves its method in nFormaPago0, and envia takes the number of
// copies from it.
Status EscribePagosSoloPago(PreticketSoloPago &p)
{
    TrabajoTexto &j = p.trabajo;
    auto tt = tamanos();
    if (!tt.ok())
        return Status::failureOf(tt);
    const Tamanos &t = *tt;
    const double f = p.nFactorIva;
    const bool incluido = f > 1;
    const bool ventas = p.llamador == Llamador::Ventas;
    const bool tavon = terminal::activo(terminal::Param.lTavon) && !p.staging;
    const QSqlRecord &primera = p.primera();
    p.nTotalPagos = Importe();
    p.nImportePagoDto.reset();

    auto slot0 = LeeSlotPago(primera, 0);
    if (!slot0.ok())
        return Status::failureOf(slot0);
    // An empty first slot means nothing has been paid. With lTIncluido set this branch is taken
    // even so; the loop then stops at once, and neither payment lines nor the unpaid form are
    // written.
    if (!slot0->importe.isZero() || terminal::Param.lTIncluido == u"1") {
        for (int i = 0; i < kSlotsPago; ++i) {
            auto s = LeeSlotPago(primera, i);
            if (!s.ok())
                return Status::failureOf(s);
            // Slots are taken as filled without gaps: the first zero amount ends the list, and a
            // later amount would not be read.
            if (s->importe.isZero())
                break;
            auto forma = LeeFormaSlotPago(s->formaPago, p.venta.codDpto, j);
            if (!forma.ok())
                return Status::failureOf(forma);
            // Overwritten on each turn, so after the loop these fields describe the last slot
            // read. The discount and equivalent blocks below work from that one, not from the sum.
            p.nFormaPago0 = s->formaPago;
            p.nImportePago0 = s->importe;
            p.nTipoPago0 = forma->tipo;
            p.cDescFormaPago = forma->descripcion;
            const int tipo = forma->tipo;
            // A method of another kind adds nothing to nTotalPagos and prints no line, but its
            // method, amount and description stay in the ticket's fields.
            if (tipo < 0 || tipo > 4)
                continue;
            const ImportePagoSlot A
                = ImporteSlotCuenta(s->importe, tipo, f, p.moneda, p.nTotalLineas);
            p.nImportePago0 = A.importe;
            p.nTotalPagos += A.suma;
            const bool cobro = tipo == 0 || tipo == 1 || tipo == 4;
            // The sales screen's bill shows no cash; a room or an invitation only with VAT
            // included. lTavon outside a close hides every payment line.
            if (ventas && (cobro || !incluido))
                continue;
            if (tipo == 3) {
                if (!tavon)
                    lineasSlot(p, t, i, *s, A.importe);
                // With lTavon active the payment line stays hidden, but the invitation's details
                // are still printed when VAT is included.
                if (!tavon || incluido)
                    EscribeInvitacionSlot(j, t.normal, *s);
            } else if (!tavon) {
                lineasSlot(p, t, i, *s, A.importe);
            }
            if (A.sumaTrasLineas)
                p.nTotalPagos += A.importe;
        }
        if (terminal::Param.lWostrin != u"1")
            j.linea();
    } else if (p.pda) {
        clubSinPagos(p, t);
    } else if (const Status st = sinPagos(p, t); !st.ok()) {
        // sinPagos has already written its lines while the condition was evaluated; this body is
        // reached only when it failed.
        return st;
    }

    EscribeTodoIncluidoCuenta(j, p.venta.bTarifa[2], p.nImportePago0, p.moneda);
    // The handheld's bill prints the discounted payment even when no slot was read, with ten
    // NULs for the method it has not got.
    const std::optional<QByteArray> descripcion = p.pda
        ? std::optional<QByteArray>(p.cDescFormaPago.value_or(QByteArray(10, '\0')))
        : p.cDescFormaPago;
    p.nImportePagoDto = EscribeDescuentoCuenta(
        j, t.normal, t.grande, p.dto, p.nImportePago0, descripcion, p.moneda, p.staging);
    auto tips = Importe::fromVariant(primera.value(QStringLiteral("Tips")), Importe());
    if (!tips.ok())
        return Status::failureOf(tips);
    EscribeOtrosServiciosCuenta(j, t.normal, *tips);
    // Filled last because it needs results from the whole section: the sum paid, the last payment
    // and its discounted amount.
    EquivalenteCuenta e;
    e.nif = p.lImprimeNif;
    e.incluido = incluido;
    e.moneda = p.moneda;
    e.dto = p.dto;
    e.totalPagos = p.nTotalPagos;
    e.ultimoPago = p.nImportePago0;
    e.pagoDescontado = p.nImportePagoDto;
    EscribeEquivalenteCuenta(j, t.normal, e);
    j.linea();
    return {};
}

namespace {

// The paper end: four empty lines and the cut on a roll; on a paged profile the four lines
// under l5000 outside a close.
void finPapel(PreticketSoloPago &p)
{
    if (Perfil.nImpLineas == 0)
        ticket::EscribeFinPapel(p.trabajo);
    else if (terminal::activo(terminal::Param.l5000) && !p.staging)
        for (int i = 0; i < 4; ++i)
            p.trabajo.linea();
}

// The handheld's bill after the thanks: the guest's signature box, the German thanks, the
// pre-ticket boxes and the paper end.
void cierrePDA(PreticketSoloPago &p, const Tamanos &t)
{
    TrabajoTexto &j = p.trabajo;
    const QByteArray &s1 = t.normal;
    if (terminal::activo(terminal::Param.lFenko) && !p.staging) {
        j.linea();
        EscribeFormularioFirma(j, s1, s1);
    }
    EscribeGraciasAleman(j, t.grande);
    const bool habitacion
        = terminal::activo(terminal::Param.lFirma) || terminal::activo(terminal::Param.lYevro);
    const auto caja
        = [&] { EscribeCajaPreticket(j, s1, habitacion ? CampoHabitacionFirma() : QByteArray()); };
    const bool huesped = !p.cNombreHuesped.isEmpty();
    // The boxes are written by the first call in the condition, which therefore has to stay in
    // front. Only if it reports false, at a close with a guest's name, is the box added here.
    if (!EscribeCajasPreticket(j, s1, huesped, p.staging, caja) && huesped && p.staging) {
        j.linea();
        caja();
    }
    finPapel(p);
}

} // namespace

// Ends the paper with customer data, change, thanks and signature blocks. The thanks need the
// guest's language found by the header section, and the boxes depend on cNombreHuesped, which the
// payment lines may have set. The handheld has its own ending and leaves early.
Status EscribeCierreSoloPago(PreticketSoloPago &p)
{
    TrabajoTexto &j = p.trabajo;
    auto tt = tamanos();
    if (!tt.ok())
        return Status::failureOf(tt);
    const QByteArray &s1 = tt->normal, &s33 = tt->grande;
    if (const Status st = EscribeClienteDrumelo(j, s1, p.ancho); !st.ok())
        return st;
    EscribeRecibidoCambio(j, p.cobro, p.staging, s1 + blancos(5), p.pda);
    FormaGracias gracias;
    gracias.tamano = s33;
    gracias.copia = p.copia;
    gracias.ansi = p.pda;
    EscribeGracias(j, p.cIdiomaHuesped, gracias);
    if (p.pda) {
        cierrePDA(p, *tt);
        return {};
    }
    if (terminal::activo(terminal::Param.lFirmaPreticket) && !p.staging) {
        j.linea();
        EscribeFormularioFirma(j, s1, s1);
    }
    EscribeGraciasAleman(j, s33);
    if (terminal::activo(terminal::Param.lFirma)) {
        j.linea(s1);
        // The framed room and signature field needs a guest's name or PreFactura, and lFenko
        // suppresses it. The blank line after this block is written either way.
        if (terminal::Param.lFenko != u"1"
            && (!p.cNombreHuesped.isEmpty() || terminal::activo(terminal::Param.PreFactura))) {
            if (terminal::activo(terminal::Param.lKestova))
                j.linea(blancos(5)
                    + j.oem(QStringLiteral("Hab: ")
                        + p.primera().value(QStringLiteral("Habitacion")).toString()
                        + QStringLiteral(" - ") + p.cNombreHuesped));
            j.linea(s1 + BordeFirmaArriba()).linea();
            j.linea(CampoHabitacionFirma()).linea().linea();
            j.linea(s1 + BordeFirmaAbajo());
        }
        j.linea();
    }
    finPapel(p);
    return {};
}

// Turns the buffer into a file and sends it. An empty path, or a send held back by noImpresion,
// counts as success and leaves p.enviado untouched, so callers must read that flag to learn
// whether anything was sent.
Status EnviaSoloPago(PreticketSoloPago &p, int copiasFormaPago, bool noImpresionEntero)
{
    auto ruta = FicheroCuenta(p);
    if (!ruta.ok())
        return Status::failureOf(ruta);
    if (ruta->isEmpty() || (noImpresionEntero && p.venta.noImpresion))
        return {};
    // The copies are worked out inside the callback, and nCopias receives them only when
    // EnviaFicheroCuenta asks for the count.
    p.enviado = EnviaFicheroCuenta(p, *ruta, [&] {
        return p.nCopias = CopiasCuenta(copiasFormaPago, Perfil.nImpCopias,
                   terminal::activo(terminal::Param.lImpCopiaDto) && p.dto > 0);
    });
    return {};
}

// Obtains the bill's number. With no rows it succeeds without storing one, so the caller has to
// check for rows before printing. For a delivery note the terminal's global number is updated as
// well.
Status NumeraSoloPago(PreticketSoloPago &p, bool porTipo, bool comensalesCero)
{
    Numeracion num;
    num.contadorDpto = p.venta.codDpto;
    num.camarero = p.nCodCamarero;
    num.albaran = terminal::activo(terminal::Param.PreFactura) && terminal::lEsAlbaran;
    num.comensalesCero = comensalesCero;
    auto numero = NumeraCuenta(p, num, porTipo);
    if (!numero.ok())
        return Status::failureOf(numero);
    if (p.lineas.filas.empty())
        return {};
    p.nTiquet = numero->tiquet;
    if (p.albaran)
        terminal::nAlbaran = numero->albaran;
    return {};
}

namespace {

// The payment-only ticket's copies come from the last slot's method. The handheld's bill
// reads a Null count as a method without one, and the no-print toggle holds back any send.
Status envia(PreticketSoloPago &p)
{
    auto copias = p.pda ? data::CopiasFormaPagoONula(p.nFormaPago0, p.venta.codDpto)
                        : data::CopiasFormaPago(p.nFormaPago0, p.venta.codDpto);
    if (!copias.ok())
        return Status::failureOf(copias);
    return EnviaSoloPago(p, *copias, p.pda);
}

// Prepares everything the sections share, runs them and sends the result. Printer and tax are
// resolved before numbering, so a failure in either takes no number. A bill without rows ends in
// success with nothing printed.
Status imprime(PreticketSoloPago &p)
{
    if (const Status st = OfertaTodoIncluido(p); !st.ok())
        return st;
    // The lines section asks each group's product for its description and flags.
    const ProductosCuenta productos(p.nDpto, p.cCodMesa);
    auto cadena = ImpresoraPreticket(p.venta.codDpto, p.cobro.segundaImpresora, false);
    if (!cadena.ok())
        return Status::failureOf(cadena);
    p.cImpresoraPreticket = *cadena;
    // A handheld's bill that cannot be sent takes no number and is answered nothing.
    if (p.pda && p.cImpresoraPreticket.isEmpty())
        return Status::failure(QStringLiteral("El departamento %1 no tiene impresora de tickets.")
                                   .arg(p.venta.codDpto));
    // The profile's own result is not looked at: without a row the ticket goes on with the
    // profile as it stands.
    (void)CargaImpresora(p.nDpto, p.cImpresoraPreticket);
    p.cDispositivoPreticket
        = p.cImpresoraPreticket.isEmpty() ? QString() : DispositivoImpresora(p.cImpresoraPreticket);
    auto iva = data::DevuelveIva(p.venta.codDpto, false);
    if (!iva.ok())
        return Status::failureOf(iva);
    p.nFactorIva = *iva;
    p.moneda = MonedaDepartamento(terminal::cMonedaDpto);
    // The buffer is started afresh with the code page in force now, so this has to come after the
    // printer's profile has been loaded.
    p.trabajo = TrabajoTexto(CodigoPaginaCargada());

    if (const Status st = NumeraSoloPago(p); !st.ok())
        return st;
    if (p.lineas.filas.empty())
        return {};
    if (const Status st = LeePrimeraFila(p); !st.ok())
        return st;

    TrabajoTexto &j = p.trabajo;
    // The initialising codes go first because a printer reset sent later could undo sizes or
    // styles already set.
    if (!Perfil.cImpInicializar.trimmed().isEmpty())
        j.linea(TrabajoTexto::ansi(Perfil.cImpInicializar));
    if (terminal::activo(terminal::Param.lImprimeLogo)) {
        QString codigos = Perfil.cImpLogo;
        auto logo = common::DecodificaSecuencia(codigos);
        if (!logo.ok())
            return Status::failureOf(logo);
        j.linea(*logo);
    }
    PeticionCabecera cabecera;
    cabecera.departamento = p.venta.codDpto;
    cabecera.lImprimeNif = p.lImprimeNif;
    cabecera.lRollo = p.lRollo;
    if (const Status st = EscribeCabecera(j, cabecera); !st.ok())
        return st;

    // The order is part of the contract: the header finds the guest, the lines build the sums, the
    // totals settle the payment kind, the pending step rewrites the first row, the payments read
    // it, and the closing uses the guest's name. The first failure stops the bill before it is
    // sent, though a payment stored by then is not undone here.
    for (const SeccionSoloPago seccion :
        { &EscribeCabeceraSoloPago, &EscribeLineasSoloPago, &EscribeTotalesSoloPago,
            &GuardaPendienteSoloPago, &EscribePagosSoloPago, &EscribeCierreSoloPago }) {
        if (const Status st = seccion(p); !st.ok())
            return st;
    }
    return envia(p);
}

} // namespace

// Handheld entry: never a copy. Besides notifying the user it records the failure in the database,
// and it reports an unsent bill as an error, which the ticket's entry does not do.
Status ImprimePreTicketPDA(PreticketSoloPago &p)
{
    p.pda = true;
    p.copia = false;
    p.staging = terminal::lLeeDeTemporal;
    const Status st = imprime(p);
    if (!st.ok()) {
        // A failure of the log itself is only written as a warning, so the caller still receives
        // the error that stopped the bill.
        if (const Status log = data::registraErrorOperacion(
                terminal::ConexionBD(), st.code(), st.error(), p.nTiquet, p.nAlbaran);
            !log.ok())
            qWarning("%s", qPrintable(log.error()));
        AvisaCuentaNoImpresa(p, st);
        return st;
    }
    // The retry declined: the handheld is not told the bill printed.
    if (!p.enviado && !p.venta.noImpresion && !p.lineas.filas.empty())
        return Status::failure(
            QStringLiteral("La cuenta de la mesa %1 no se ha impreso.").arg(p.cCodMesa));
    return {};
}

// Ticket entry: takes the close and copy modes from the terminal's globals. A send that was
// declined still returns success here; callers can tell from p.enviado.
Status ImprimeTicketSoloPago(PreticketSoloPago &p)
{
    p.staging = terminal::lLeeDeTemporal;
    p.copia = terminal::lCopiaPreticket;
    const Status st = imprime(p);
    // The request for the tax number holds for one print only and is cleared on success and
    // failure alike, so a reused ticket object does not carry it into the next bill.
    p.lImprimeNif = false;
    if (!st.ok())
        AvisaCuentaNoImpresa(p, st);
    return st;
}

} // namespace kuz::printing::bill
