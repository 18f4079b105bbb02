/*
 * Draws one part of a divided table's bill on a laser page: the table's lines are listed in full,
 * but every total is worked out from the amount of the part. ImprimeDivisionLaser clears the
 * receipt's running values, settles the printer and hands over to corrida, which loads the VAT
 * factor, numbers the table, opens the page and runs the drawing blocks. The blocks share one
 * Estado and pass values on through the ReciboLaser it refers to, so their order matters. A bill
 * that fails midway may leave the table already numbered.
 */
#include "printing/bill/DivisionLaser.h"

#include "common/Numeros.h"
#include "data/lookups/BloquesCliente.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Productos.h"
#include "data/tira/Totales.h"
#include "platform/core/Clock.h"
#include "platform/core/Codepage.h"
#include "printing/CabeceraTicket.h"
#include "printing/FicheroPie.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/CalculosPago.h"
#include "printing/bill/ComunPreticket.h"
#include "printing/bill/ImprimePreticket.h"
#include "printing/bill/PaginaCuenta.h"
#include "printing/bill/PagosCuenta.h"
#include "printing/bill/PagosPagina.h"
#include "printing/bill/PiezasAntiguo.h"
#include "printing/bill/PiezasPie.h"
#include "printing/bill/PreticketNuevoPiezas.h"
#include "printing/bill/SeccionCabecera.h"
#include "printing/bill/SeccionLineas.h"
#include "printing/bill/SeccionPagos.h"
#include "printing/page/ImpresionPagina.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

namespace kuz::printing::bill {

using platform::Importe;
using platform::Result;
using platform::Status;
using terminal::activo;
using terminal::Param;

namespace {

// The column form of a body line: units, description, price and amount, left-aligned; the
// heads move price and amount under lRestPelmok, the lines never do.
constexpr double kXUni = 0, kXDesc = 1.0, kXPrecio = 7.0, kXImporte = 8.0;
constexpr double kXPrecioPelmok = 7.5, kXImportePelmok = 9.0;
// Used both to cut and to pad. A full text line is 3 + 1 + 25 + 2 + 6 + 1 + 7 = 45 characters
// while each value fits its width.
constexpr int kDescripcion = 25;

// What the blocks of one run share. It only refers to the receipt, so the ReciboLaser must outlive
// it, and what a block writes there stays with the caller after the run.
struct Estado
{
    explicit Estado(ReciboLaser &r)
        : p(r)
    { }
    ReciboLaser &p;
    // Null until corrida has opened the sheet. The blocks dereference it without a check, so none
    // may run before that.
    DispositivoPagina *d = nullptr;
    HojaCuenta hoja;
    int ultimaForma = 0; // the last slot with an amount, slot 0's when none

    // From 1 upwards the factor means prices that hold the VAT (1.10 for 10%); below 1 it is the
    // rate to add (0.10). It is read afresh on each call, so it only counts once corrida has
    // stored it.
    double f() const { return p.nFactorIva; }
};

QString S(int n)
{
    return QString(n, u' ');
}

QString E(Importe x)
{
    return nuevo::F(x, "0.00");
}

// Whole amounts without decimals, for the peseta totals; euro amounts go through E.
QString P(Importe x)
{
    return nuevo::F(x, "#,0");
}

QString R(const QString &v, int ancho)
{
    return nuevo::A(v, "D", ancho);
}

QString tr(const QString &texto)
{
    // The UTF-8 bytes are a temporary that lives until the end of this expression, so the pointer
    // is good for the call and no longer.
    return nuevo::TrTexto(texto.toUtf8().constData());
}

bool pelmok()
{
    return activo(Param.lRestPelmok);
}

// One counted text at the margin after the body's heads, the break or the overflow first.
Status texto(Estado &e, const QString &t)
{
    return TextoCuenta(e.hoja, t);
}

// A label at `xe` and an amount ending at `xi`; `grande` draws the amount in size 15.
Status etiquetaImporte(Estado &e, const QString &etiqueta, double xe, const QString &importe,
    double xi, bool grande = false)
{
    return FilaCuenta(e.hoja, { { etiqueta, xe }, { importe, xi, "TD", true, grande } });
}

void raya(Estado &e)
{
    // Goes straight to the device and leaves the sheet's row counter alone, so a rule does not
    // count as a body row.
    ImprimeLinea(*e.d, 0, TamanoLineaLaser(), 0.02);
}

QString fechaHora()
{
    // The clock is read once so that the date and the time belong to the same instant, even when
    // the bill is printed around midnight.
    const QDateTime ahora = platform::Clock::now();
    return ahora.date().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" / ")
        + ahora.time().toString(QStringLiteral("hh:mm"));
}

// Draws the site and customer block, the number row, the table row, the guest and the column
// heads. It also leaves cHuespedTicket for cierre and sets the body's row count to zero.
Status cabecera(Estado &e)
{
    ReciboLaser &p = e.p;
    DispositivoPagina &d = *e.d;
    PeticionCabecera peticion;
    peticion.departamento = p.venta.codDpto;
    // The tax number is left out here while bFormaNif is set, even if lImprimeNif asks for it.
    peticion.lImprimeNif = p.lImprimeNif && !p.bFormaNif;
    peticion.lRollo = false;
    peticion.lDatosCliente = p.venta.datosCliente;
    peticion.cliente.idCliente = p.venta.idClienteTicket;
    if (Status st = DibujaCabeceraLaser(d, peticion); !st.ok())
        return st;
    // The ticket's customer is drawn once: the next ticket starts without one.
    if (p.venta.idClienteTicket != 0 && peticion.cliente.idCliente == 0)
        terminal::nIdClienteTicket = p.venta.idClienteTicket = 0;

    const QString numero = QString::number(p.nNumeroTiquet);
    const QString camarero = QString::number(p.nCodCamarero);
    const QString pax = QString::number(p.comensales);
    const QDateTime ahora = platform::Clock::now();
    const QString fecha = ahora.date().toString(QStringLiteral("dd-MM-yyyy"));
    const QString hora = ahora.time().toString(QStringLiteral("hh:mm"));
    // The site's street line, empty until the site sets it.
    QString calle;
    // Only the direccion row shows the street, and it is used only under lRestPelmok, so other
    // sites skip the query. A failed read ends the bill.
    if (pelmok()) {
        auto b = data::LeeBloqueCliente(0);
        if (!b.ok())
            return Status::failureOf(b);
        calle = SinControlPagina(b->calleIzq);
    }
    const auto direccion = [&] {
        FilaPagina(d, { { calle, 0 }, { fecha, 5.0 }, { hora, 10.0, "TD", true } });
    };
    const auto ordinaria = [&](const char *numeroEtiqueta) {
        FilaPagina(d,
            { { tr(QString::fromUtf8(numeroEtiqueta)) + numero, 0 },
                { tr(QStringLiteral("Camarero: ")) + camarero, 3.8 },
                { tr(QStringLiteral("Comensales: ")) + pax, 6.8, "I", true } });
    };
    // The first match wins. The staging cases come first, so a bill printed from the staging copy
    // never takes the lImpH5000 number row. The delivery-note row for staging carries no covers,
    // while the one for an open table does.
    const bool h5000 = activo(Param.lImpH5000);
    if (p.albaran && p.staging)
        FilaPagina(d,
            { { QStringLiteral("Albaran   : ") + R(QString::number(p.nAlbaran), 9), 0, "I",
                true } });
    else if (p.staging && pelmok())
        direccion();
    else if (p.staging)
        ordinaria("Factura: ");
    else if (p.albaran)
        FilaPagina(d,
            { { QStringLiteral("Albaran   : ") + R(QString::number(p.nAlbaran), 9)
                    + QStringLiteral("    Pax  : ") + R(pax, 4),
                0, "I", true } });
    else if (h5000)
        FilaPagina(d, { { S(5) + QStringLiteral("Tiquet    : ") + R(numero, 9), 0, "I", true } });
    else if (pelmok())
        direccion();
    else
        ordinaria("Tiquet: ");

    // Again the first match wins: lImpH5000, then lAmpliaMesa, then lRestPelmok. The lImpH5000
    // form needs a second row because its ticket row above holds neither the waiter nor the
    // covers.
    if (h5000) {
        FilaPagina(d,
            { { S(5) + QStringLiteral("Mesa      : ") + R(p.cCodMesa, 4) + S(9) + fechaHora(), 0,
                "I", true } });
        FilaPagina(d,
            { { S(5) + QStringLiteral("Camarero  : ") + R(camarero, 4) + S(7)
                    + QStringLiteral("Pax  : ") + R(pax, 4),
                0, "I", true } });
    } else if (activo(Param.lAmpliaMesa)) {
        // The profile's size codes draw nothing on the page.
        FilaPagina(d,
            { { QStringLiteral("Mesa      : ") + R(p.cCodMesa, 4) + S(9) + fechaHora(), 0, "I",
                true } });
    } else if (pelmok()) {
        // The direccion row gives its space to street, date and time, so this row is where that
        // form shows the bill's number and the covers.
        FilaPagina(d,
            { { QStringLiteral("Factura: ") + numero, 0 },
                { QStringLiteral("Mesa: ") + p.cCodMesa, 5.0 },
                { QStringLiteral("Pax: ") + pax, 10.0, "TD", true } });
    } else {
        FilaPagina(
            d, { { QStringLiteral("Mesa: ") + p.cCodMesa, 0 }, { fechaHora(), 3.8, "I", true } });
    }

    const QString hab = LeeHuespedPreticket(p);
    // Kept on the receipt because cierre takes the guest's name from here for the signature part.
    // With a blank name no guest row is drawn, even if a room was found.
    p.cHuespedTicket = p.cNombreHuesped;
    if (!p.cHuespedTicket.trimmed().isEmpty())
        FilaPagina(d,
            { { (h5000 ? S(5) : QString()) + QStringLiteral("Hab: ") + hab + QStringLiteral(" - ")
                    + p.cHuespedTicket,
                0, "I", true } });
    raya(e);
    if (h5000)
        FilaPagina(d,
            { { S(5) + QStringLiteral("Uni Descripción           ") + S(10)
                    + QStringLiteral("P/U    Eur."),
                0, "I", true } });
    else
        FilaPagina(d,
            { { QStringLiteral("Uni"), kXUni }, { tr(QStringLiteral("Descripción")), kXDesc },
                { QStringLiteral("P/U"), pelmok() ? kXPrecioPelmok : kXPrecio },
                { QStringLiteral("Euros"), pelmok() ? kXImportePelmok : kXImporte, "I", true } });
    raya(e);
    // The header's rows are not part of the body, so counting starts after the column heads.
    e.hoja.contador = 0;
    return {};
}

// The text form of a line: units 3, description 25, price 6 and amount 7, one text at 0.
QString lineaTexto(
    const QString &uds, const QString &desc, const QString &precio, const QString &importe)
{
    // The description is not padded here: callers pass it already 25 characters wide, or the price
    // and the amount would shift to the left.
    return R(uds, 3) + u' ' + desc + S(2) + R(precio, 6) + u' ' + R(importe, 7);
}

QString unidades(double u)
{
    // 1.5 units show two decimals, 2 units show none.
    return nuevo::F(u, UnidadesConDecimales(u) ? "0.00" : "#0");
}

// The divided table's lines as this part's share of them: they add to no total and break no
// page.
Status escote(Estado &e)
{
    // Needs the lines read by the numbering, since the shares are looked up with p.lineas. When
    // the receipt is not a shared one it draws nothing, not even the closing rule.
    ReciboLaser &p = e.p;
    if (!p.escote)
        return {};
    auto escote = LeeEscoteParte(p.venta.codDpto, p.mesaEscote, p.lineas);
    if (!escote.ok())
        return Status::failureOf(escote);
    for (const FilaEscote &f : escote->filas) {
        // leftJustified pads but does not shorten, so a long description has to be cut first.
        const QString desc
            = SinControlPagina(f.descripcion.left(kDescripcion).leftJustified(kDescripcion, u' '));
        FilaPagina(*e.d,
            { { lineaTexto(unidades(f.unidades), desc, E(f.precio), E(f.importe)), 0, "I",
                true } });
        // FilaPagina does not touch the counter, so each row drawn this way is added by hand and
        // the body rows that follow know the space is taken.
        ++e.hoja.contador;
        if (!f.atributo.isEmpty()) {
            // The four spaces match the three of the units plus the blank after them, which puts
            // the attribute right under the description.
            FilaPagina(*e.d,
                { { S(4) + f.atributo.left(kDescripcion).leftJustified(kDescripcion, u' '), 0, "I",
                    true } });
            ++e.hoja.contador;
        }
    }
    raya(e);
    return {};
}

// True for an invitation to be charged at cost: payment type 3 with lInviCoste on. The answer
// depends on the TipoPagoMesa held at that moment, which totales sets again from the first row.
bool aCoste(const ReciboLaser &p)
{
    return activo(Param.lInviCoste) && p.TipoPagoMesa == 3;
}

// Lists the whole table and adds up its net value in BaseLineas, then closes with the part. The
// lines' sum is not what the page charges; pagos uses it only for an invitation at cost.
Status lineas(Estado &e)
{
    ReciboLaser &p = e.p;
    DispositivoPagina &d = *e.d;
    p.BaseLineas = Importe();
    const bool h5000 = activo(Param.lImpH5000);
    // A table with a single grouped line shows its price even when it is zero and
    // lNoMuestraPrecioArticuloa0 is on.
    const bool unaLinea = p.lineas.agrupadas.size() == 1;
    const Status recorridas = RecorreLineasCuenta(
        p, LecturaLineasCuenta(), p.TipoPagoMesa, [&](const LineaCuenta &c) -> Status {
            const LineaAgrupada &l = *c.agrupada;
            const QString desc = SinControlPagina(
                c.descripcion.left(kDescripcion).leftJustified(kDescripcion, u' '));
            const Importe coste = c.coste;
            const double u = l.sumaUnidades;
            const Importe precio = l.importe;
            const double f = e.f();
            // Each line is added net and rounded to cents on its own. With a factor of 1.10, two
            // units at 11.00 give 22.00 / 1.10 = 20.00. With a factor of 1 or less the price holds
            // no VAT to take out, and a line at cost uses the cost as it stands.
            if (c.aCoste)
                p.BaseLineas += coste.multiplica(u, 2);
            else if (f > 1)
                p.BaseLineas += precio.multiplica(u).divide(f, 2);
            else
                p.BaseLineas += precio.multiplica(u, 2);

            // Must come before the row is drawn, as this is where a full page is dealt with; a
            // failure there leaves the line undrawn.
            if (Status st = AntesDeLineaCuenta(e.hoja); !st.ok())
                return st;
            const QString uds = nuevo::F(u, "#0");
            const QString importe = E(precio.multiplica(u, 2));
            if (UnidadesConDecimales(u))
                FilaPagina(d,
                    { { lineaTexto(nuevo::F(u, "0.00"), desc, E(precio), importe), 0, "I",
                        true } });
            else if (h5000)
                FilaPagina(d, { { lineaTexto(uds, desc, E(precio), importe), 0, "I", true } });
            else if (c.aCoste)
                FilaPagina(d,
                    { { lineaTexto(uds, desc, E(coste), E(coste.multiplica(u, 2))), 0, "I",
                        true } });
            else if (u == 0)
                ; // an item ordered and cancelled: counted, not drawn
            else if (!unaLinea && precio.isZero() && activo(Param.lNoMuestraPrecioArticuloa0))
                FilaPagina(d, { { uds, kXUni }, { desc, kXDesc }, { QString(), 9.0, "TD", true } });
            else
                FilaPagina(d,
                    { { uds, kXUni }, { desc, kXDesc }, { E(precio), kXPrecio },
                        { importe, kXImporte, "I", true } });
            ++e.hoja.contador;
            return {};
        });
    if (!recorridas.ok())
        return recorridas;
    // The part: what this page totals.
    raya(e);
    // Shown as one unit whose price and amount are both the part, in the same column widths as the
    // text lines.
    if (Status st = texto(e,
            lineaTexto(QStringLiteral("1"),
                QStringLiteral("Particion Factura").leftJustified(kDescripcion, u' '),
                E(p.ImporteParte), E(p.ImporteParte)));
        !st.ok())
        return st;
    // From here on the totals rest on the part instead of the lines. For a table of 60.00 split
    // into parts of 20.00, the lines above show 60.00 and everything below works from 20.00.
    p.TotalLineas = p.ImporteParte;
    raya(e);
    return {};
}

// The part's base: the part holds the VAT, included or added, and base + VAT is the part.
Importe baseParte(const ReciboLaser &p, Importe parte)
{
    // Both kinds of factor lead to the same split: a part of 22.00 has a base of 20.00 with a
    // factor of 1.10 (VAT included) and also with 0.10, where 1 is added first. Pesetas with added
    // VAT are rounded to whole units.
    const double f = p.nFactorIva;
    if (f >= 1)
        return data::DesglosaIva(parte, f).base;
    return terminal::cMonedaDpto == QLatin1String("PTA") ? parte.divide(f + 1, 0)
                                                         : data::DesglosaIva(parte, f + 1).base;
}

// Totals for prices that already hold the VAT. Pesetas, and euros at exactly 1.18, take a single
// text row; other euro factors also show base and tax. Any other currency gets just the rule.
Status totalesIncluido(Estado &e)
{
    ReciboLaser &p = e.p;
    const double f = e.f();
    const Importe T = p.TotalLineas;
    const QString &Q = Param.cImpuesto;
    const QString moneda = terminal::cMonedaDpto;
    if (moneda == QLatin1String("PTA")) {
        const QString r = f == 1.18 ? QStringLiteral("18%") : QStringLiteral("8%");
        if (Status st = texto(e,
                S(8) + QStringLiteral("Total Ptas ") + nuevo::A(Q + r, "I", 14)
                    + QStringLiteral(" Inc:") + R(P(T), 19));
            !st.ok())
            return st;
    } else if (moneda == QLatin1String("EUR") && f == 1.18) {
        if (Status st = texto(e,
                S(9) + QStringLiteral("Total Euros ") + nuevo::A(Q + QStringLiteral("18%"), "I", 10)
                    + QStringLiteral(" Inc:") + R(E(T), 16));
            !st.ok())
            return st;
    } else if (moneda == QLatin1String("EUR")) {
        // Formatting without decimals also removes the binary residue: (1.10 - 1) * 100 is
        // slightly more than 10 and prints as 10.
        const QString r = nuevo::F((f - 1) * 100, "0");
        // A discount changes only the wording and where the amount ends; the figure is the part in
        // both cases.
        const bool conDto = p.dto > 0;
        // The part's own base and VAT, as the fiscal records split it: base + VAT is the part.
        const Importe base = baseParte(p, T);
        Status st = conDto
            ? etiquetaImporte(
                e, tr(QStringLiteral("Total Euros ")) + Q + r + QStringLiteral("%:"), 1, E(T), 9)
            : etiquetaImporte(e,
                tr(QStringLiteral("Total Euros ")) + Q + r + QStringLiteral("% Incluido:"), 1, E(T),
                8);
        if (!st.ok())
            return st;
        // The part already carries its share of the discount: no line takes it off again.
        if (st = etiquetaImporte(e, tr(QStringLiteral("Base Imp.: ")), 1, E(base), 8); !st.ok())
            return st;
        // The tax is the part less its base, never rounded separately, so the two printed figures
        // add up to the total: 22.00 - 20.00 = 2.00.
        if (st = etiquetaImporte(e, Q + r + QStringLiteral("%:"), 1, E(T - base), 8); !st.ok())
            return st;
        raya(e);
        // The last argument draws this total large when the bill comes from the staging copy.
        if (st = etiquetaImporte(e,
                QStringLiteral("Total Euros ") + Q + r + QStringLiteral("% Incluido"), 1, E(T), 8,
                p.staging);
            !st.ok())
            return st;
    }
    raya(e);
    return {};
}

// Totals for prices without VAT: subtotal, tax and total, all taken from the part. A currency
// other than pesetas or euros draws nothing.
Status totalesAnadido(Estado &e)
{
    ReciboLaser &p = e.p;
    const double f = e.f();
    const Importe T = p.TotalLineas;
    const QString &Q = Param.cImpuesto;
    const QString moneda = terminal::cMonedaDpto;
    // The part holds the added tax: its base is the part over (1 + the rate), base + VAT the
    // part.
    const Importe base = baseParte(p, T);
    // Taken by subtraction, so that subtotal and tax always add up to the part despite rounding.
    const Importe tasa = T - base;
    const QString a = antiguo::general(f * 100);
    if (moneda == QLatin1String("PTA")) {
        for (const QString &t : { S(20) + QStringLiteral("Subtotal  :") + R(P(base), 21),
                 S(20) + nuevo::A(Q + QStringLiteral("8%"), "I", 14) + QStringLiteral(":")
                     + R(P(tasa), 21),
                 S(20) + QStringLiteral("Total Pts.:") + R(P(T), 21) })
            if (Status st = texto(e, t); !st.ok())
                return st;
        return {};
    }
    if (moneda != QLatin1String("EUR"))
        return {};
    const QString tasaTexto = S(20) + nuevo::A(Q + a + QStringLiteral("%"), "I", 10)
        + QStringLiteral(":") + R(E(tasa), 21);
    // Payment type 3 has a layout of its own and returns from here, so neither lWostrin nor the
    // staging copy affects it.
    if (p.TipoPagoMesa == 3) {
        Status st = etiquetaImporte(e, S(20) + QStringLiteral("Subtotal  :"), 0, E(base), 9);
        if (!st.ok())
            return st;
        st = f > 0.08 ? texto(e, tasaTexto)
                      : etiquetaImporte(e, S(20) + Q + a + QStringLiteral("%:"), 0, E(tasa), 9);
        if (!st.ok())
            return st;
        raya(e);
        return etiquetaImporte(e, S(20) + QStringLiteral("Total Euros.:"), 0, E(T), 9);
    }
    // With lWostrin at 1 the subtotal and tax rows are left out, along with the rule under them,
    // and only the total remains.
    if (Param.lWostrin != QLatin1String("1")) {
        // Under lRestPelmok the label is placed by position, 4, instead of by leading spaces, and
        // the amounts end at 10 instead of 9.
        const double xe = pelmok() ? 4 : 0, xi = pelmok() ? 10 : 9;
        Status st = etiquetaImporte(
            e, (pelmok() ? QString() : S(25)) + QStringLiteral("Subtotal  :"), xe, E(base), xi);
        if (!st.ok())
            return st;
        st = f < 0
            ? texto(e, tasaTexto)
            : etiquetaImporte(
                e, (pelmok() ? QString() : S(20)) + Q + a + QStringLiteral("%:"), xe, E(tasa), xi);
        if (!st.ok())
            return st;
        raya(e);
    }
    // From the staging copy the total is drawn in the normal size; for an open table the call
    // below asks for the large one.
    if (p.staging)
        return etiquetaImporte(e, QStringLiteral("Total Euros.:"), 4, E(T), 10);
    return etiquetaImporte(
        e, S(20) + QStringLiteral("Total Euros.:"), 0, E(T), pelmok() ? 10 : 9, true);
}

// Reads the first payment slot from the table's first row, then draws the totals by kind of VAT
// factor.
Status totales(Estado &e)
{
    ReciboLaser &p = e.p;
    p.FormaPagoMesa = p.primera().value(QStringLiteral("Fp0")).toInt();
    auto imp0 = Importe::fromVariant(p.primera().value(QStringLiteral("Imp0")), Importe());
    if (!imp0.ok())
        return Status::failureOf(imp0);
    // A passing value: pagos sets ImportePago to the part before cierre reads it.
    p.ImportePago = aCoste(p) ? p.TotalLineas : *imp0;
    auto tipo = data::TipoFormaPago(p.FormaPagoMesa, p.venta.codDpto);
    if (!tipo.ok())
        return Status::failureOf(tipo);
    // Has to be set before the totals are drawn, since totalesAnadido chooses its layout by it,
    // and pagos later hands it on with the pending payment.
    p.TipoPagoMesa = *tipo;
    // The part already carries every discount of the table: a discount line would take it off
    // again under a total that did not lose it.
    return e.f() >= 1 ? totalesIncluido(e) : totalesAnadido(e);
}

// The slots written back after the numbering's commit, on the rows it read (an all-inclusive
// room, an invitation at cost). A part is paid by nothing of the table's: none of its slots,
// tips or club discount is drawn, and what the part is paid is the part.
Status pagos(Estado &e)
{
    ReciboLaser &p = e.p;
    PagoPendientePagina pendiente;
    pendiente.origen = p.llamador;
    pendiente.codDpto = p.venta.codDpto;
    pendiente.staging = p.staging;
    // The IDs come from the rows the numbering read, which ties the write to exactly those rows.
    pendiente.ids = p.lineas.ids;
    // What is left to pay is the part, every discount of the table already in it: its base, as
    // every bill leaves the pending slot; at cost, the lines' cost.
    pendiente.importe = aCoste(p) ? p.BaseLineas - p.dtoClub : baseParte(p, p.TotalLineas);
    pendiente.fp0 = p.FormaPagoMesa;
    pendiente.tipoFp0 = p.TipoPagoMesa;
    pendiente.refrescaMesas = p.refrescaMesas;
    // This write happens while the page is being drawn, before corrida looks at the no-print
    // toggle, so cancelling the paper does not prevent it.
    if (Status st = GuardaPagoPendientePagina(pendiente); !st.ok())
        return st;
    // Both figures become the part, so the closing block sees it as fully paid with nothing left
    // over.
    p.TotalPagos = p.ImportePago = p.TotalLineas;
    // The table's other slots are not looked at for a part, so the last form used is that of slot
    // 0.
    e.ultimaForma = p.FormaPagoMesa;
    return {};
}

// The closing items in the page bills' block, with this layout's tips, name and signature,
// signature box and signature lines; the donation named as such and ruled.
Status cierre(Estado &e)
{
    ReciboLaser &p = e.p;
    CierrePagina c;
    // Only a pointer to the row is kept, so p.lineas must not be read again before the closing
    // block is drawn.
    c.primera = &p.primera();
    c.factor = e.f();
    c.nif = p.lImprimeNif;
    c.dto = p.dto;
    c.staging = p.staging;
    c.codDpto = p.venta.codDpto;
    c.nombreHuesped = p.cHuespedTicket;
    c.idiomaHuesped = p.cIdiomaHuesped;
    c.totalPagos = p.TotalPagos;
    c.importeSlot = p.ImportePago;
    c.ultimaForma = e.ultimaForma;
    c.totalVenta = p.venta.total;
    c.cobro = p.cobro;
    // The lambdas below hold these by reference. That works because forma is used only inside this
    // function; keeping it longer would leave them pointing at dead strings.
    const QString linea34(34, u'_'), linea18(18, u'_');
    FormaCierrePagina forma;
    forma.leeBlentaFactura = false;
    forma.reglaBajoDonativo = true;
    forma.antesDelDonativo = QStringLiteral("Donativo a ");
    forma.propinas = [](const CierrePagina &) {
        return QStringList { S(40) + QStringLiteral("Tips:______") };
    };
    forma.firmaPreticket = [&](const CierrePagina &) {
        // When both parameters are 0 an empty row takes the place of the room box, so the block is
        // ten rows high either way.
        const bool sinHab
            = Param.lFirma == QLatin1String("0") && Param.lYevro == QLatin1String("0");
        return QStringList { S(8) + QStringLiteral("Nombre y Apellido / Name and Surname"),
            QString(), S(8) + linea34, QString(), S(8) + QStringLiteral("Firma / Signature"),
            sinHab ? QString() : S(40) + QStringLiteral("Room/Hab:_____"), QString(), QString(),
            S(8) + linea34, QString() };
    };
    // The form is written to a text job first and its rows are then drawn like the others, after
    // one blank row.
    forma.formularioFenko = [](const CierrePagina &) {
        TrabajoTexto j(QStringLiteral("CP1252"));
        EscribeFormularioFirma(j, QByteArray());
        return QStringList { QString() } + FilasDeTrabajo(j);
    };
    forma.firmas = [&](const CierrePagina &cp) {
        QStringList l { QString() };
        // The signature lines need lFenko to be other than 1 and either pre-invoice mode or a
        // known guest; otherwise just the two blank rows remain.
        if (Param.lFenko != QLatin1String("1")
            && (activo(Param.PreFactura) || !cp.nombreHuesped.isEmpty())) {
            if (activo(Param.lKestova))
                l << S(5) + QStringLiteral("Hab: ")
                        + cp.primera->value(QStringLiteral("Habitacion")).toString()
                        + QStringLiteral(" - ") + cp.nombreHuesped;
            l << S(6) + linea18 << QString() << S(45) + QStringLiteral("Hab:_____") << QString()
              << S(6) + linea18;
        }
        l << QString();
        return l;
    };
    return DibujaCierrePagina(e.hoja, c, forma);
}

// Both values are successes: a table without lines ends the run quietly and is not reported as an
// error.
enum class Fin { Impresa, SinLineas };

// Does everything that can fail without touching the table first, then numbers it, and opens the
// page only after that.
Result<Fin> corrida(Estado &e, const QString &impresora)
{
    using Rf = Result<Fin>;
    ReciboLaser &p = e.p;
    auto perfil = CargaImpresora(p.nDpto, impresora);
    if (!perfil.ok())
        return Rf::failureOf(perfil);
    // Checked before the numbering, so a department without a bill printer uses up no number.
    if (impresora.trimmed().isEmpty())
        return Rf::failure(QStringLiteral("El departamento %1 no tiene impresora para la cuenta")
                               .arg(p.venta.codDpto));
    auto iva = data::DevuelveIva(p.venta.codDpto, false);
    if (!iva.ok())
        return Rf::failureOf(iva);
    p.nFactorIva = *iva;
    p.moneda = MonedaDepartamento(terminal::cMonedaDpto);

    OrigenPreticket o;
    o.departamento = p.nDpto;
    o.mesa = p.cCodMesa;
    o.staging = p.staging;
    // Family order wins over course order: with this parameter at 1 the course order is switched
    // off for both the open table and its staging copy.
    const QString familia = Param.lOrdenaArticulosxFamiliaOrden;
    o.ordenFamilia = activo(familia);
    o.ordenPlatos = activo(Param.lOrdenarArticulosTicketxOrden) && familia != QLatin1String("1");
    o.ordenPlatosStaging = o.ordenPlatos;
    Numeracion num;
    // The number comes from the counters of the department on screen, while the lines are read
    // from p.nDpto; the two may differ.
    num.contadorDpto = p.venta.codDpto;
    num.camarero = p.nCodCamarero;
    num.albaran = activo(Param.PreFactura) && terminal::lEsAlbaran;
    // From here the table is numbered and its lines are pending, and nothing later in this
    // function takes that back if the drawing fails.
    auto numero = NumeraPreticket(terminal::ConexionBD(), o, num, p.lineas);
    if (!numero.ok())
        return Rf::failureOf(numero);
    // An empty table has taken no number, so this leaves before the terminal's current ticket and
    // delivery note are changed.
    if (p.lineas.filas.empty())
        return Fin::SinLineas;
    p.albaran = numero->esAlbaran;
    p.nNumeroTiquet = numero->tiquet;
    p.nAlbaran = numero->albaran;
    // Always written, so a ticket sets it to 0. The current ticket changes only for tickets: after
    // ticket 120, delivery note 15 leaves nTiquetActual at 120.
    terminal::nAlbaran = numero->albaran;
    if (!p.albaran)
        terminal::nTiquetActual = numero->tiquet;
    if (Status st = LeePrimeraFila(p); !st.ok())
        return Rf::failureOf(st);

    if (Status st = AbreHojaCuenta(e.hoja, p.abrePagina, impresora); !st.ok())
        return Rf::failureOf(st);
    DispositivoPagina &d = *e.hoja.d;
    // Every block draws through this pointer, so it has to be set before the list below runs.
    e.d = &d;
    // The order carries data: cabecera leaves the guest's name, lineas the part as TotalLineas,
    // totales the form and type of payment, and pagos the paid amount and last form, all of which
    // cierre or a block in between reads.
    if (Status st = DibujaBloquesCuenta<Estado>(d, e,
            { { cabecera, "Cabecera" }, { escote, "Escote" }, { lineas, "Líneas" },
                { totales, "Totales" }, { pagos, "Pagos" }, { cierre, "Cierre" } });
        !st.ok())
        return Rf::failureOf(st);
    // The toggle cancels the paper only: the table stays numbered and pending.
    if (Status st = TerminaDocumentoCuenta(d, p.venta.noImpresion); !st.ok())
        return Rf::failureOf(st);
    return Fin::Impresa;
}

} // namespace

// Prints the bill for the amount `parte`. It returns success for an empty table too, where no page
// is drawn.
Status ImprimeDivisionLaser(ReciboLaser &p, Importe parte)
{
    MargenesGuardados margenes;
    // Clears the tax number request on every way out, failures included, so it holds for one call
    // and the next part must ask again.
    struct LimpiaNif
    {
        bool &nif;
        ~LimpiaNif() { nif = false; }
    } limpia { p.lImprimeNif };
    p.ImporteParte = parte;
    // Taken from the terminal once, so the whole run reads from the same source, be it the open
    // table or the staging copy.
    p.staging = terminal::lLeeDeTemporal;
    // The same receipt can serve several parts, so what the previous one left must not leak into
    // this one's totals.
    p.BaseLineas = p.TotalLineas = p.TotalPagos = p.ImportePago = p.ImporteDescuento = Importe();
    p.FormaPagoMesa = p.TipoPagoMesa = 0;
    p.lineasPago = false;
    if (Status st = OfertaTodoIncluido(p); !st.ok()) {
        AvisaCuentaNoImpresa(p, st);
        return st;
    }
    // The second printer follows the charging dialog's toggle; the one of the sales screen is not
    // read here. A failure still comes before any numbering.
    auto impresora = ImpresoraCuentaLaser(p.venta.codDpto, p.cobro.segundaImpresora);
    if (!impresora.ok()) {
        AvisaCuentaNoImpresa(p, Status::failureOf(impresora));
        return Status::failureOf(impresora);
    }
    Estado e(p);
    // Declared outside the block so that the result outlives `productos`, which is gone before a
    // failure is handled; the starting value is always replaced.
    Result<Fin> fin = Fin::Impresa;
    {
        // The lines' block asks each group's product for its description and flags.
        ProductosCuenta productos(p.nDpto, p.cCodMesa);
        fin = corrida(e, *impresora);
    }
    if (fin.ok())
        return {};
    const Status fallo = Status::failureOf(fin);
    // Unlike the two failures above, this one may come after the table was numbered, so it ends
    // through a different call that is given the table's code.
    TerminaCuentaFallida(p.cCodMesa, fallo);
    return fallo;
}

} // namespace kuz::printing::bill
