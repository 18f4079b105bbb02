/*
 * Composes a bill in memory as printer text and sends it, in two designs: a narrow ticket that
 * totals its own lines, and a wide receipt for one part of a split table. Both entry points set up
 * the design and run `imprime`, which picks the printer and tax rate, numbers the table and calls
 * the sections in a fixed order. Each section appends to `p.trabajo` and leaves running values on
 * `p` for the next: the lines build the base and total, the totals section settles payment type
 * and discounts, and the payment section decides which closing total is printed. A failing section
 * stops the run before anything is sent, though the number may already be taken.
 */
#include "printing/bill/ReciboTexto.h"

#include "common/Numeros.h"
#include "common/Texto.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Productos.h"
#include "data/tira/Totales.h"
#include "platform/core/Clock.h"
#include "printing/CabeceraTicket.h"
#include "printing/ComprobacionImpresora.h"
#include "printing/EnvioImpresora.h"
#include "printing/PerfilImpresora.h"
#include "printing/ProgramasExternos.h"
#include "printing/bill/CalculosPago.h"
#include "printing/bill/CalculosPreticket.h"
#include "printing/bill/ComunPreticket.h"
#include "printing/bill/ImprimePreticket.h"
#include "printing/bill/PagosCuenta.h"
#include "printing/bill/PiezasAntiguo.h"
#include "printing/bill/PiezasPie.h"
#include "printing/bill/SeccionCabecera.h"
#include "printing/bill/SeccionLineas.h"
#include "printing/bill/SeccionPagos.h"
#include "printing/bill/SeccionPie.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QFile>
#include <QLocale>
#include <QSqlRecord>

namespace kuz::printing::bill {

using antiguo::ajustado;
using antiguo::campo;
using antiguo::mascara;
using platform::Importe;
using platform::Result;
using platform::Status;

namespace {

using terminal::activo;
using terminal::Param;

// Right-aligned in a fixed number of columns: "D" is the same side code that `RT` passes to its
// fit. Amount columns line up because each caller chooses the width that matches its label.
QByteArray R(const QString &valor, int ancho)
{
    return campo(valor, "D", ancho);
}

QByteArray R(int valor, int ancho)
{
    return R(QString::number(valor), ancho);
}

// Left-aligned counterpart of `R`, used for tax labels so that the colon after them stays in one
// column whatever the length of the tax name.
QByteArray L(const QString &valor, int ancho)
{
    return campo(valor, "I", ancho);
}

QString E(Importe x)
{
    return mascara(x, "0.00");
}

QString P(Importe x)
{
    return mascara(x, "#,0");
}

QString enMascara(double x, const char *m)
{
    return FormatoMascara(x, QString::fromLatin1(m));
}

// A size sequence and an amount right-aligned in `ancho`; the sequence counts in the field.
QByteArray RT(const QByteArray &secuencia, const QString &importe, int ancho)
{
    return TrabajoTexto::fit(
        secuencia + TrabajoTexto::textoCargado(importe.trimmed()), QStringLiteral("D"), ancho);
}

QByteArray regla(const ReciboTexto &p, int n)
{
    return TrabajoTexto::rule(n, p.diseno.raya);
}

bool pesetas(const ReciboTexto &p)
{
    return p.moneda == MonedaComprimido::Pesetas;
}

bool euros(const ReciboTexto &p)
{
    return p.moneda == MonedaComprimido::Euros;
}

// The amount in the department's currency: whole pesetas or euros and cents.
QString F(const ReciboTexto &p, Importe x)
{
    // Anything but pesetas takes two decimals. The callers here test for one of the two currencies
    // first.
    return pesetas(p) ? P(x) : E(x);
}

// A copy of the narrow ticket, which writes empty lines where the bill was.
bool copiaEstrecha(const ReciboTexto &p)
{
    return p.diseno.estrecho && p.copia;
}

QByteArray etiqueta(const ReciboTexto &p, const char *texto)
{
    // Fixed labels go through translation when the design asks for it; otherwise the literal is
    // written as it stands.
    return p.diseno.traduce ? traducido(texto) : QByteArray(texto);
}

QByteArray fechaHora()
{
    // One reading of the clock serves both halves, so the date and the time cannot fall on
    // different sides of midnight.
    const QDateTime ahora = platform::Clock::now();
    return TrabajoTexto::textoCargado(ahora.date().toString(QStringLiteral("dd-MM-yyyy"))
        + QStringLiteral(" / ") + ahora.time().toString(QStringLiteral("hh:mm")));
}

// Units with a decimal part, as the terminal writes the number (a decimal comma).
bool fraccion(double unidades)
{
    // Relies on the decimal comma of `TextoDeValor`: 1.5 becomes "1,5" and counts as a fraction, 2
    // becomes "2" and does not. A change to that format would alter which line layout the callers
    // choose.
    return common::TextoDeValor(QVariant(unidades)).contains(u',');
}

// A line of the receipt's line form: units, description, price and amount fields.
QByteArray lineaRecibo(const ReciboTexto &p, const QString &uds, const QString &desc,
    const QString &precio, const QString &importe)
{
    // The fields around the description take 20 columns: 3 for units, a blank, two blanks, 6 for
    // the price, a blank and 7 for the amount. A 32-column description thus gives a 52-column
    // line. The description is neither cut nor padded here; callers pass it already fitted.
    return p.trabajo.oem(ajustado(uds, 3) + u' ' + desc + QStringLiteral("  ") + ajustado(precio, 6)
        + u' ' + ajustado(importe, 7));
}

Result<Importe> columnaImporte(const QSqlRecord &f, const char *columna)
{
    return Importe::fromVariant(f.value(QString::fromLatin1(columna)), Importe());
}

// The base of a part of a table under added tax: the part over (1 + the rate), to the peseta
// or the cent.
Importe baseParte(const ReciboTexto &p, Importe parte)
{
    // Under added tax the factor is the bare rate, so 1 is added before dividing: a part of 55.00
    // at 0.10 gives 55.00 / 1.10 = 50.00.
    return parte.divide(p.nFactorIva + 1, pesetas(p) ? 0 : 2);
}

// The slots as the pending write left them on the rows, for the payment lines.
void slotsEscritos(ReciboTexto &p, int formaPago)
{
    // Mirrors the stored slots in memory so the payment loop sees them without another read. The
    // whole base goes to slot 0 and the others are zeroed, which ends the loop after one payment.
    // Needs at least one row; `imprime` has returned by then when there are none.
    QSqlRecord &f = p.lineas.filas.front();
    f.setValue(QStringLiteral("Imp0"), p.nBasePago.toVariant());
    for (int i = 1; i < kSlotsPago; ++i)
        f.setValue(QStringLiteral("Imp%1").arg(i), Importe().toVariant());
    f.setValue(QStringLiteral("Fp0"), formaPago);
}

} // namespace

// Writes the heading down to the column titles. It must run after the numbering, because it prints
// the ticket or delivery note number, and it sets the guest name that later sections test.
Status EscribeCabeceraRecibo(ReciboTexto &p)
{
    TrabajoTexto &j = p.trabajo;
    if (const Status st = EscribeInicioRecibo(j); !st.ok())
        return st;
    PeticionCabecera cabecera;
    cabecera.departamento = p.venta.codDpto;
    cabecera.lImprimeNif = p.lImprimeNif;
    cabecera.lRollo = p.lRollo;
    if (const Status st = EscribeCabecera(j, cabecera); !st.ok())
        return st;

    // The room's guest and language, as every bill reads them (none for a table without a
    // room); the split bill prints no guest.
    p.cNombreHuesped.clear();
    // Cleared before the read so that a table without a room cannot inherit the guest or the
    // language of an earlier run on the same object.
    p.cIdiomaHuesped.clear();
    const QString hab = LeeHuespedPreticket(p);
    // Set again below on the narrow ticket, or later by an invitation slot in
    // `EscribePagosRecibo`. `EscribeCierreRecibo` takes a non-empty value as one of its reasons to
    // print a signature box.
    p.cHuespedTicket.clear();

    auto t = tamanos();
    if (!t.ok())
        return Status::failureOf(t);
    const bool h5000 = activo(Param.lImpH5000);
    const bool estrecho = p.diseno.estrecho;
    // The narrow copy keeps each line's place: an empty line, or one holding a blank.
    const bool copia = estrecho && p.copia;
    const int n = p.nNumeroTiquet;
    // The first match wins. A delivery note is tested ahead of the copy, so a copy of one still
    // shows its number; outside a close the `lImpH5000` layout also comes before the copy test and
    // prints in full.
    if (p.staging && p.albaran)
        j.linea("Albaran   : " + R(p.nAlbaran, 9));
    else if (p.staging && copia)
        j.linea(" ");
    else if (p.staging && estrecho)
        j.linea("Factura: " + R(n, 9) + "    " + "  Pax: " + R(p.comensales, 4));
    else if (p.staging)
        j.linea(etiqueta(p, "Factura   : ") + R(n, 9) + "    " + "Camarero: " + R(p.nCodCamarero, 4)
            + "  Pax: " + R(p.comensales, 4));
    else if (p.albaran)
        j.linea("Albaran   : " + R(p.nAlbaran, 9) + "    Pax  : " + R(p.comensales, 4));
    else if (h5000)
        j.linea(blancos(5) + etiqueta(p, "Tiquet    : ") + R(n, 9));
    else if (copia)
        j.linea();
    else if (estrecho)
        j.linea("Tiquet: " + R(n, 9) + "     Pax: " + R(p.comensales, 4));
    else
        j.linea(etiqueta(p, "Tiquet    : ") + R(n, 9) + "  " + "Camarero: " + R(p.nCodCamarero, 3)
            + "  Pax: " + R(p.comensales, 4));

    // This layout prints its lines on a copy too, since it is tested first. The covers go here
    // because its number line has no room for them, unlike the other layouts.
    if (h5000) {
        j.linea(blancos(5) + "Mesa      : " + R(p.cCodMesa, 4) + blancos(9) + fechaHora());
        j.linea(blancos(5) + "Camarero  : " + R(p.nCodCamarero, 4) + blancos(7)
            + "Pax  : " + R(p.comensales, 4));
    } else if (activo(Param.lAmpliaMesa) && copia) {
        j.linea();
    } else if (activo(Param.lAmpliaMesa)) {
        // The large size covers the table code alone. Normal size is restored before the gap, so
        // the date is not pushed out of the line.
        j.linea("Mesa      : " + t->grande + R(p.cCodMesa, 4) + blancos(9) + t->normal + fechaHora()
            + t->normal);
    } else if (copia) {
        j.linea(" ");
    } else if (estrecho) {
        j.linea("Mesa: " + R(p.cCodMesa, 4) + blancos(5) + fechaHora());
    } else {
        j.linea("Mesa      : " + R(p.cCodMesa, 4) + blancos(9) + fechaHora());
    }
    // On a copy the rule becomes an empty line rather than no line, which keeps the height of the
    // heading.
    const QByteArray rayaCabecera = copia ? QByteArray() : regla(p, p.diseno.ancho);
    const QString cabeza = QStringLiteral("Uni Descripción                ") + QString(10, u' ');
    const QString cabezaH5000 = QStringLiteral("Uni Descripción           ") + QString(10, u' ')
        + QStringLiteral("P/U    Eur.");
    if (estrecho) {
        // From here the narrow ticket carries the room's guest name into the closing section, even
        // when the name is blank and no room line is printed.
        p.cHuespedTicket = p.cNombreHuesped;
        if (!p.cHuespedTicket.trimmed().isEmpty()) {
            const QByteArray linea
                = j.oem(QStringLiteral("Hab: ") + hab + QStringLiteral(" - ") + p.cHuespedTicket);
            if (h5000) {
                j.linea(blancos(5) + linea);
            } else {
                // The cut is made on the converted bytes, after the room prefix is in place, so a
                // long guest name cannot wrap onto a second printed line.
                j.linea(linea.left(p.diseno.ancho));
                j.linea();
            }
        }
        j.linea();
        j.linea(rayaCabecera);
        // The peseta heading also prints on a copy; of the euro headings, the plain one turns into
        // an empty line. With neither currency there is no heading, just the two rules.
        if (pesetas(p))
            j.linea(j.oem(cabeza + QStringLiteral("P/U    Pts.")));
        else if (euros(p) && h5000)
            j.linea(blancos(5) + j.oem(cabezaH5000));
        else if (euros(p) && copia)
            j.linea();
        else if (euros(p))
            j.linea(j.oem(QStringLiteral("Uni Descripción              Eur.")));
        j.linea(rayaCabecera);
        return {};
    }
    j.linea(rayaCabecera);
    if (h5000)
        j.linea(blancos(5) + j.oem(cabezaH5000));
    else
        j.linea(j.oem(cabeza + QStringLiteral("P/U    Eur.")));
    j.linea(rayaCabecera);
    return {};
}

// Prints the rows of the bill this table is a part of, for reading only: nothing here is added to
// `BaseLineas` or `TotalLineas`. It does nothing when the table has no `escote`.
Status EscribeEscoteRecibo(ReciboTexto &p)
{
    if (!p.escote)
        return {};
    TrabajoTexto &j = p.trabajo;
    // The currency is settled at the read, so the prices and amounts in the rows arrive ready to
    // print and are just masked below.
    auto escote = LeeEscoteParte(p.venta.codDpto, p.mesaEscote, p.lineas, pesetas(p));
    if (!escote.ok())
        return Status::failureOf(escote);
    for (const FilaEscote &f : escote->filas) {
        const QString desc = f.descripcion.left(p.diseno.descripcion);
        const double u = f.unidades;
        if (copiaEstrecha(p) && euros(p))
            j.linea();
        else if (pesetas(p))
            j.linea(lineaRecibo(p, enMascara(u, "#0"), desc, mascara(f.precio, "#,##0"),
                mascara(f.importe, "#,##0")));
        else if (euros(p))
            j.linea(lineaRecibo(
                p, enMascara(u, fraccion(u) ? "0.00" : "#0"), desc, E(f.precio), E(f.importe)));
        if (!f.atributo.isEmpty()) {
            const int n = p.diseno.descripcion;
            // Four blanks, the 3 unit columns and their separator, put the attribute straight
            // under the description of its row.
            j.linea(j.oem(QStringLiteral("    ") + f.atributo.left(n).leftJustified(n, u' ')));
        }
    }
    // The separator keeps its place on a narrow copy as an empty line.
    j.linea(copiaEstrecha(p) ? QByteArray() : blancos(10) + regla(p, 20));
    return {};
}

// Walks the grouped lines, printing each and building the sums that the later sections rely on.
// `BaseLineas` is gathered for both designs, while `TotalLineas` is summed on the narrow ticket
// and replaced by the part on the wide receipt.
Status EscribeLineasRecibo(ReciboTexto &p)
{
    TrabajoTexto &j = p.trabajo;
    // Starts the base afresh here. `TotalLineas` is not cleared in this method: it depends on the
    // reset made in `imprime`.
    p.BaseLineas = Importe();
    const bool h5000 = activo(Param.lImpH5000);
    // With a single grouped line an invited item keeps its normal price line; the "INVITACION"
    // text needs at least two lines on the bill.
    const bool varias = p.lineas.agrupadas.size() > 1;
    // During a close the total comes from the charge, otherwise from the sales screen. It is used
    // below to decide whether rows of 0 units are shown.
    const Importe mostrado = p.staging ? p.cobro.total : p.venta.total;
    LecturaLineasCuenta lectura;
    if (activo(Param.lInviCoste) && !p.lineas.agrupadas.empty())
        p.FormaPagoMesa = p.primera().value(QStringLiteral("Fp0")).toInt();
    const Status recorridas = RecorreLineasCuenta(
        p, lectura, p.TipoPagoMesa, [&](const LineaCuenta &c) -> Status {
            const LineaAgrupada &l = *c.agrupada;
            const QString desc = c.descripcion.left(p.diseno.descripcion);
            const bool aCoste = c.aCoste;
            const Importe coste = aCoste ? c.coste : Importe();
            const double u = l.sumaUnidades;
            const Importe precio = l.importe;
            // The factor has two meanings throughout these sections. Above 1 the prices hold the
            // VAT and it is the multiplier: 2 units at 11.00 with 1.10 give a base of 22.00 / 1.10
            // = 20.00. Below 1 the tax is added on top and it is the bare rate, so the same price
            // is already net.
            const double f = p.nFactorIva;
            const bool estrecho = p.diseno.estrecho;
            // The amount that goes into the narrow euro total. A line at cost counts its cost here
            // and in the base, where it is not divided by the VAT factor as a price would be.
            const Importe neto = aCoste ? coste.multiplica(u) : precio.multiplica(u);
            // The narrow ticket sums pesetas unrounded and other currencies not at all.
            if (estrecho && pesetas(p))
                p.BaseLineas += f > 1 ? precio.multiplica(u).divide(f, 4) : precio.multiplica(u);
            else if (estrecho && !euros(p))
                ;
            else if (aCoste)
                p.BaseLineas += coste.multiplica(u, 2);
            else if (f > 1)
                p.BaseLineas += precio.multiplica(u).divide(f, 2);
            else
                p.BaseLineas += precio.multiplica(u, 2);

            const QString uds = enMascara(u, "#0");
            // Blanks the text of a line on a narrow copy. The sums further down still run, because
            // the totals and payments of the copy are worked out from them.
            const bool vacia = copiaEstrecha(p);
            if (pesetas(p)) {
                j.linea(lineaRecibo(p, uds, desc, mascara(precio, "#,##0"),
                    mascara(precio.multiplica(u), "#,##0")));
            } else if (euros(p) && !fraccion(u)) {
                // The order of the cases matters for rows of 0 units. The first two print them;
                // after that the narrow ticket drops them, and the wide one shows them just when
                // the bill's total is zero, so that a bill of nothing still lists its items.
                if (h5000)
                    j.linea(lineaRecibo(p, uds, desc.left(25), E(precio), E(precio.multiplica(u))));
                else if (aCoste)
                    j.linea(lineaRecibo(p, uds, desc, E(coste), E(coste.multiplica(u))));
                else if (!estrecho && u != 0 && l.tipoCargo == u"I" && activo(Param.lBotonInvi)
                    && varias)
                    j.linea(j.oem(ajustado(uds, 3) + u' ' + desc + QStringLiteral("  ")
                        + ajustado(QStringLiteral("INVITACION"), 14)));
                else if (estrecho && u != 0)
                    j.linea(vacia ? QByteArray()
                                  : j.oem(ajustado(uds, 3) + u' ' + desc + QStringLiteral("  ")
                                      + ajustado(E(precio.multiplica(u)), 7)));
                else if (!estrecho && (u != 0 || mostrado.isZero()))
                    j.linea(lineaRecibo(p, uds, desc, E(precio), E(precio.multiplica(u))));
            } else if (euros(p)) {
                // Reached when the units have a decimal part. The ordinary line then shows them
                // with two decimals, 0.5 as "0.50", because the whole-number mask would lose the
                // fraction.
                if (aCoste && !estrecho)
                    j.linea(lineaRecibo(p, uds, desc, E(coste), E(coste.multiplica(u))));
                else if (vacia)
                    j.linea();
                else
                    j.linea(lineaRecibo(
                        p, enMascara(u, "0.00"), desc, E(precio), E(precio.multiplica(u))));
            }
            // The running total is rounded after each line, not once at the end. Two lines of 0.25
            // units at 3.33 come to 0.8325 each: the total goes 0.83, then 1.66, and the next line
            // starts from there. Moving the rounding would shift cents on long bills.
            if (estrecho && euros(p))
                p.TotalLineas = (p.TotalLineas + neto).redondea(2);
            else if (estrecho && pesetas(p))
                p.TotalLineas += precio.multiplica(u);
            return {};
        });
    // Lines already written stay in the work text, but `imprime` returns on this status and
    // nothing reaches the printer.
    if (!recorridas.ok())
        return recorridas;
    // The narrow ticket ends its lines here and keeps the total it has summed; the split line
    // below belongs to the wide receipt.
    if (p.diseno.estrecho) {
        j.linea(copiaEstrecha(p) ? QByteArray() : regla(p, p.diseno.ancho));
        return {};
    }
    // The part: what this receipt totals.
    j.linea(blancos(10) + regla(p, 20));
    // Written as one unit priced at the whole part, so that the line reads like the others and its
    // amount equals the total that follows.
    j.linea(lineaRecibo(p, QStringLiteral("1"),
        QStringLiteral("Particion Factura").leftJustified(p.diseno.descripcion, u' '),
        E(p.ImporteParte), E(p.ImporteParte)));
    // The lines above belong to the whole table, so their sum would not be this customer's share.
    // From here the total is the part, while `BaseLineas` still holds the base of the whole table
    // and is what a pending payment is stored from.
    p.TotalLineas = p.ImporteParte;
    j.linea(regla(p, p.diseno.ancho));
    return {};
}

namespace {

// The narrow ticket's totals: its own running total, discounted here, and the copy's blank
// lines in the places of the bill's.
Status totalesEstrechos(ReciboTexto &p, const Tamanos &t)
{
    TrabajoTexto &j = p.trabajo;
    const double f = p.nFactorIva;
    // A reference on purpose: each discount taken below changes `p.TotalLineas`, which
    // `EscribePagosRecibo` compares the payments with. A local copy would leave the payments
    // facing an undiscounted total.
    Importe &T = p.TotalLineas;
    const Importe club = p.dtoClub;
    const QString &Q = Param.cImpuesto;
    const bool copia = p.copia;
    const QByteArray rayaCorta = regla(p, p.diseno.ancho);
    // Writes the line, or an empty one in its place on a copy. The amounts are still calculated at
    // every call, so a copy ends with the same running values as the bill.
    const auto oCopia = [&](const QByteArray &linea) { j.linea(copia ? QByteArray() : linea); };

    // Tax added on top. The running total is net here and the tax goes into printed figures alone.
    // In euros a net 100.00 with 10.00 of club and 10 % off goes to 90.00, then 81.00; at a rate
    // of 0.10 the total printed is 81.00 × 1.10 = 89.10.
    if (f < 1) {
        if (!club.isZero() && pesetas(p)) {
            j.linea(blancos(20) + "Descuento :" + R(P(club), 21) + " -");
            T = T - club;
        } else if (!club.isZero() && euros(p)) {
            oCopia(blancos(20) + "Descuento :" + R(QStringLiteral(" -") + E(club), 21));
            T = (T - club).redondea(2);
        }
        if (pesetas(p)) {
            j.linea(blancos(20) + "Subtotal  :" + R(P(T), 21));
            j.linea(
                blancos(20) + L(Q + QStringLiteral("7%"), 14) + ":" + R(P(T.multiplica(f)), 21));
            j.linea(blancos(20) + "Total Pts.:" + R(P(T.multiplica(f + 1)), 21));
            return {};
        }
        if (!euros(p))
            return {};
        // The percentage is taken on what the club discount left. With VAT-inclusive prices the
        // order is the reverse, percentage first, so the two branches cannot share this step.
        if (p.dto > 0) {
            p.ImporteDescuento = T.porcentaje(p.dto, 2);
            T = (T - p.ImporteDescuento).redondea(2);
            oCopia(blancos(5) + "Descuento :" + R(QStringLiteral("-") + E(p.ImporteDescuento), 17));
        }
        // An invitation is totalled without tax: one line with the discounted net amount, and no
        // subtotal or tax line.
        if (p.TipoPagoMesa == 3) {
            oCopia(blancos(20) + "Total Euros.:" + R(E(T), 19));
            return {};
        }
        if (Param.lWostrin != u"1") {
            if (copia) {
                for (int i = 0; i < 5; ++i)
                    j.linea();
            } else {
                const QString tasa = f > 0.08
                    ? QStringLiteral("18%")
                    : EtiquetaImpuesto(QString(), TasaIva(f, false), false);
                j.linea();
                j.linea(blancos(5) + "Subtotal  :" + R(E(T), 17));
                j.linea(blancos(5) + L(Q + tasa, 10) + ":" + R(E(T.multiplica(f)), 17));
                j.linea(blancos(5) + regla(p, 28));
            }
        }
        // The sum with tax is not stored: `TotalLineas` stays net when this branch returns. The
        // size sequence takes part of the 15 columns.
        oCopia(blancos(5) + "Total Euros.:" + RT(t.grande, E(T.multiplica(f + 1)), 15));
        return {};
    }

    if (!club.isZero() && pesetas(p)) {
        j.linea(blancos(20) + "Descuento :" + R(P(club), 21) + " -");
        // The club amount is net while the total holds the VAT, so it is raised by the factor
        // first: 1100 less 100 × 1.10 leaves 990, rounded to the peseta.
        T = (T - club.multiplica(f)).redondea(0);
    } else if (!club.isZero() && euros(p)) {
        // Just the printed line; the euro total is rebuilt below from the net lines. A base of
        // 100.00 with 10 % off and 5.00 of club gives 85.00 net, and 93.50 at a factor of 1.10.
        j.linea(blancos(20) + "Descuento :" + R(QStringLiteral(" -") + E(club), 21));
    }
    // The percentage and then the club amount off the net, the VAT put on once, as the charge
    // takes them, at the short rate too.
    if (euros(p) && (p.dto > 0 || !club.isZero()))
        T = TotalCuentaDescontada(p.BaseLineas, p.dto, club, f);
    const QString corta = QString::fromLatin1(p.diseno.tasaCorta);
    const QString fija = QString::fromLatin1(p.diseno.tasaFija);
    // The exact comparison the form was made for.
    const bool tasaCorta = f == p.diseno.factorCorto;
    // The short-rate form prints its total even on a copy; with any other rate the peseta line
    // becomes an empty one.
    if (pesetas(p)) {
        if (!tasaCorta && copia)
            j.linea();
        else
            j.linea(blancos(8) + "Total Ptas " + L(Q + (tasaCorta ? corta : fija), 14)
                + " Inc:" + R(P(T), 19));
    } else if (euros(p) && tasaCorta) {
        j.linea(blancos(9) + "Total Euros " + L(Q + corta, 10) + " Inc:" + R(E(T), 16));
    } else if (euros(p)) {
        if (p.dto > 0) {
            // Taken on the undiscounted base, as the percentage was when the total was rebuilt, so
            // the figure shown matches what was taken off. The club amount plays no part in it.
            p.ImporteDescuento = p.BaseLineas.porcentaje(p.dto, 2);
            j.linea(
                blancos(19) + "Descuento :" + R(QStringLiteral("-") + E(p.ImporteDescuento), 22));
        }
        // Room charges and invitations show the design's fixed rate label; other payments show the
        // label made from the actual factor. The amounts are the same in both cases.
        const bool habitacionOInvitacion = p.TipoPagoMesa == 2 || p.TipoPagoMesa == 3;
        const QString tasaLinea
            = habitacionOInvitacion ? Q + fija : EtiquetaImpuesto(Q, TasaIva(f, true), false);
        // The tax is printed as the total less this base, not calculated by itself, so the two
        // lines add up to the total exactly: 93.50 at 1.10 shows 85.00 and 8.50.
        const Importe base = data::DesglosaIva(T, f).base;
        j.linea(blancos(8) + "Base Imp. :" + R(E(base), 32));
        j.linea(blancos(8) + L(tasaLinea, 10) + ":" + R(E(T - base), 32));
        j.linea(rayaCorta);
        j.linea(blancos(8) + "Total Euros " + L(Q + fija, 8)
            + " Inc:" + (p.staging ? R(E(T), 18) : RT(t.grande, E(T), 18)));
    }
    // Normal size comes first because the total above may have left the large one on, and a rule
    // in large characters would overrun the paper width.
    j.linea(t.normal + rayaCorta);
    return {};
}

} // namespace

// Reads the first payment and prints subtotal, tax and total in the form for the tax mode and
// currency. It needs the `TotalLineas` left by `EscribeLineasRecibo`, and the type it stores
// decides how the payments are written next.
Status EscribeTotalesRecibo(ReciboTexto &p)
{
    TrabajoTexto &j = p.trabajo;
    auto primer = LeePrimerPago(p, p.TipoPagoMesa, p.TotalLineas);
    if (!primer.ok())
        return Status::failureOf(primer);
    // Kept on `p` rather than in locals: type 3, an invitation, changes the totals below and the
    // pending write in `EscribePagosRecibo`, and the amount serves as the last payment if no
    // payment line is printed.
    p.FormaPagoMesa = primer->formaPago;
    p.TipoPagoMesa = primer->tipo;
    p.ImportePago = primer->importe;

    auto t = tamanos();
    if (!t.ok())
        return Status::failureOf(t);
    if (p.diseno.estrecho)
        return totalesEstrechos(p, *t);
    const double f = p.nFactorIva;
    const Importe T = p.TotalLineas;
    const QString &Q = Param.cImpuesto;
    // The part's amount already carries every discount of the table: a discount line would
    // take it off again under a total that did not lose it. The rate note after the totals says
    // there was one.
    if (f < 1) {
        // The part is a share of what the table is charged, the added tax in it: the subtotal
        // is its base and the total the part itself.
        const Importe base = baseParte(p, T);
        // The tax is what remains of the part after its base. A part of 55.00 at 0.10 prints
        // 50.00, 5.00 and 55.00, so nothing is taxed twice and the three lines agree.
        if (pesetas(p)) {
            j.linea(blancos(20) + "Subtotal  :" + R(P(base), 21));
            j.linea(blancos(20) + L(Q + QStringLiteral("8%"), 14) + ":" + R(P(T - base), 21));
            j.linea(blancos(20) + "Total Pts.:" + R(P(T), 21));
            return {};
        }
        if (!euros(p))
            return {};
        if (p.TipoPagoMesa == 3) {
            j.linea(blancos(20) + "Total Euros.:" + R(E(T), 19));
            return {};
        }
        if (Param.lWostrin != u"1") {
            j.linea(blancos(20) + "Subtotal  :" + R(E(base), 21));
            const QString tasa = f > 0.08 ? QStringLiteral("18%")
                                          : EtiquetaImpuesto(QString(), TasaIva(f, false), false);
            j.linea(blancos(20) + L(Q + tasa, 10) + ":" + R(E(T - base), 21));
            j.linea(blancos(20) + regla(p, 32));
        }
        const QString total = E(T);
        // During a close the total is printed in normal size; otherwise the large-size sequence is
        // placed inside the same 19 columns.
        if (p.staging)
            j.linea(blancos(20) + "Total Euros.:" + R(total, 19));
        else
            j.linea(blancos(20) + "Total Euros.:" + RT(t->grande, total, 19));
        return {};
    }

    const QString corta = QString::fromLatin1(p.diseno.tasaCorta);
    const QString fija = QString::fromLatin1(p.diseno.tasaFija);
    // The exact comparison the form was made for.
    const bool tasaCorta = f == p.diseno.factorCorto;
    if (pesetas(p)) {
        j.linea(blancos(8) + "Total Ptas " + L(Q + (tasaCorta ? corta : fija), 14)
            + " Inc:" + R(P(T), 19));
    } else if (euros(p) && tasaCorta) {
        j.linea(blancos(9) + "Total Euros " + L(Q + corta, 10) + " Inc:" + R(E(T), 16));
    } else if (euros(p)) {
        const QString propia = EtiquetaImpuesto(Q, TasaIva(f, true), false);
        const Importe base = data::DesglosaIva(T, f).base;
        const bool invitacion = p.TipoPagoMesa == 3;
        const bool habitacion = p.TipoPagoMesa == 2;
        const QString tasaLinea = invitacion || habitacion ? Q + fija : propia;
        const QString tasaTotal = invitacion || habitacion || p.staging ? Q + fija : propia;
        // An invitation shows its base as the total and a tax of 0.00: a part of 55.00 at 1.10
        // prints 50.00, 0.00 and 50.00. `TotalLineas` keeps the 55.00, since this affects the
        // printed lines alone.
        const Importe W = invitacion ? base : T;
        j.linea(blancos(8) + "Base Imp. :" + R(E(base), 32));
        j.linea(
            blancos(8) + L(tasaLinea, 10) + ":" + R(invitacion ? E(Importe()) : E(T - base), 32));
        j.linea(regla(p, p.diseno.ancho));
        j.linea(blancos(8) + "Total Euros " + L(tasaTotal, 8)
            + " Inc:" + (p.staging ? R(E(W), 18) : RT(t->grande, E(W), 18)));
    }
    j.linea(t->normal + regla(p, p.diseno.ancho));
    return {};
}

// Stores the pending payment when one is due, then prints the payment slots and adds them up. The
// write comes first because the slots printed are the ones it leaves. Later sections depend on
// `lineasPago`, `ImportePago`, `TotalPagos` and the last method read.
Status EscribePagosRecibo(ReciboTexto &p)
{
    // Where the slots come from: written back for an all-inclusive room (or from the sales
    // screen) and for an invitation at cost, on the rows the numbering read.
    const bool todoIncluido = terminal::cHabitacionAllInc == u"S";
    const bool ventas = p.llamador == Llamador::Ventas;
    // The stored payment is net of tax and of the club discount, whichever tax mode applies; the
    // loop below puts the tax back for printing.
    p.nBasePago = (p.BaseLineas - p.dtoClub).redondea(2);
    // The split bill reads and writes the open table, also inside a close; the narrow ticket
    // the close's staging copy.
    const auto guarda = [&](int forma) {
        p.nFormaPagoPendiente = forma;
        return GuardaPagoPendiente(
            p.diseno.estrecho && p.staging, p.lineas.ids, p.nBasePago, forma);
    };
    if (todoIncluido || ventas) {
        auto forma = FormaPagoPendiente(todoIncluido, p.venta.codDpto);
        if (!forma.ok())
            return Status::failureOf(forma);
        if (const Status st = guarda(*forma); !st.ok())
            return st;
        // The rows in memory change only once the write has succeeded, so a failed write leaves
        // both the rows and the printed slots alone.
        slotsEscritos(p, *forma);
        // The caller's screen is refreshed after the write, except when the charge itself is the
        // caller, and only if it supplied a callback.
        if (p.llamador != Llamador::Cobro && p.refrescaMesas)
            p.refrescaMesas();
    } else if (activo(Param.lInviCoste) && p.TipoPagoMesa == 3) {
        // With prices net of VAT the lines take their products' cost for good.
        p.nFormaPagoPendiente = p.FormaPagoMesa;
        if (const Status st = GuardaInvitacionCoste(p.diseno.estrecho && p.staging, p.lineas,
                p.nFactorIva, p.nBasePago, p.FormaPagoMesa);
            !st.ok())
            return st;
        slotsEscritos(p, p.FormaPagoMesa);
    }

    // Read after the pending write on purpose: a slot stored a moment ago makes this non-zero and
    // turns the payment lines on.
    auto imp0 = columnaImporte(p.primera(), "Imp0");
    if (!imp0.ok())
        return Status::failureOf(imp0);
    // Remembered for `EscribeDescuentosRecibo`, which prints a total of its own when this is
    // false. `lTIncluido` at "1" lets the loop run even with an empty first slot.
    p.lineasPago = p.diseno.pagosMesa && (!imp0->isZero() || Param.lTIncluido == u"1");
    if (!p.lineasPago)
        return {};

    TrabajoTexto &j = p.trabajo;
    auto t = tamanos();
    if (!t.ok())
        return Status::failureOf(t);
    const QByteArray &z1 = t->normal;
    // Held as text because it is joined to the amount before both are padded and converted
    // together in the room lines. The sequence therefore uses up columns of the field, which the
    // width passed has to allow for.
    const QString z33 = QString::fromLatin1(t->grande);
    const double f = p.nFactorIva;
    const Importe T = p.TotalLineas;
    // Governs the payment lines, not the arithmetic: with `lTavon` on and no close under way the
    // slots are still read and summed.
    const bool muestra = !activo(Param.lTavon) || p.staging;
    const bool pta = pesetas(p), eur = euros(p);
    const bool estrecho = p.diseno.estrecho;
    // Room and amount of a room line, converted as one text.
    const auto hab = [&](const QString &H, const QString &importe, int ancho) {
        return QStringLiteral("Hab./Sal. ") + ajustado(H, 4) + QStringLiteral(" :")
            + ajustado(importe, ancho);
    };
    for (int i = 0; i < kSlotsPago; ++i) {
        auto slot = LeeSlotPago(p.primera(), i);
        if (!slot.ok())
            return Status::failureOf(slot);
        const QString H = slot->habitacion.toString();
        if (slot->importe.isZero() && estrecho)
            break;
        // On the wide receipt the first empty slot ends the list, but its method and type are
        // still taken and the last payment is set to zero. An invitation without an amount prints
        // its own lines here and leaves its name for the signature box.
        if (slot->importe.isZero()) {
            p.FormaPagoMesa = slot->formaPago;
            p.ImportePago = Importe();
            auto tipo = data::TipoFormaPago(slot->formaPago, p.venta.codDpto);
            if (!tipo.ok())
                return Status::failureOf(tipo);
            p.TipoPagoMesa = *tipo;
            if (*tipo == 3) {
                EscribeInvitacionSlot(j, z1, *slot);
                p.cHuespedTicket = p.primera().value(QStringLiteral("Nom0")).toString();
            }
            break;
        }
        // Has to come before `nTipoPago` and `cDescripcionPago` are used, as both are read from
        // `p` just after it.
        if (const Status st = TomaSlotPago(p, i, *slot); !st.ok())
            return st;
        p.FormaPagoMesa = slot->formaPago;
        p.TipoPagoMesa = p.nTipoPago;
        const int tipo = p.nTipoPago;
        // A type outside 0 to 4 prints nothing and is not added to the payments, although its
        // method and type remain as the last ones read.
        if (tipo < 0 || tipo > 4)
            continue;
        const Importe stored = slot->importe;
        const bool primero = i == 0;
        const QByteArray &D = p.cDescripcionPago;
        // Types 0, 1 and 4 share the plain line with the method's name. Type 2 prints the room,
        // and type 3 the invitation with its extra lines.
        const bool efectivo = tipo == 0 || tipo == 1 || tipo == 4;
        Importe A = stored;
        if (f > 1) {
            if (tipo != 3) {
                if (pta)
                    A = stored.multiplica(f);
                else if (eur)
                    A = stored.multiplica(f, 2);
                // Stored amounts are net, so they are raised by the factor: 50.00 at 1.10 counts
                // 55.00. The running sum takes that figure before `AjusteCentimo` sets it against
                // the bill's total; the adjusted one is printed and kept as the last payment.
                p.TotalPagos += A;
                A = AjusteCentimo(T, A);
            } else {
                p.TotalPagos += stored;
            }
            p.ImportePago = A;
            if (efectivo && !ventas && muestra) {
                if (pta)
                    j.linea(z1 + (primero ? blancos(4) + "Forma de Pago: " : blancos(20)) + D + ": "
                        + R(P(A), 21));
                else if (eur)
                    j.linea(z1 + (primero ? blancos(5) + "Forma de Pago: " : blancos(20)) + D + ": "
                        + RT(t->grande, E(A), 21));
            } else if (tipo == 2 && muestra) {
                if (pta && primero)
                    j.linea("Forma de Pago: " + j.oem(hab(H, P(A), 21)));
                else if (eur && primero)
                    j.linea("Forma de Pago: " + j.oem(hab(H, z33 + E(A), 19)));
                else if (pta)
                    j.linea(j.oem(QString(10, u' ') + hab(H, P(A), 21)));
                else if (eur)
                    j.linea(j.oem(QString(10, u' ') + hab(H, z33 + E(A), 21)));
            } else if (tipo == 3) {
                if (muestra && pta) {
                    j.linea((primero ? blancos(5) + "Forma de Pago: " : blancos(20)) + D + ":"
                        + R(P(stored), 21));
                } else if (muestra && eur && primero) {
                    // The first invitation follows the bill's total, not just the stored amount.
                    // On the narrow ticket the result is the total. On a part of 22.00 at 1.10
                    // with 50.00 stored, the two differ and 22.00 / 1.10 = 20.00 is printed.
                    const Importe conIva = stored.multiplica(f, 2);
                    const Importe x = estrecho ? (conIva != T ? T : conIva)
                                               : (stored.redondea(2) != T ? T.divide(f) : conIva);
                    j.linea(
                        z1 + blancos(5) + "Forma de Pago: " + D + ":" + RT(t->grande, E(x), 21));
                    p.cHuespedTicket = H;
                } else if (muestra && eur) {
                    j.linea(z1 + blancos(20) + D + ":" + RT(t->grande, E(stored), 21));
                }
                // Written even when `muestra` holds back the payment line itself.
                EscribeInvitacionSlot(j, z1, *slot);
            }
            continue;
        }
        // VAT added on top.
        if (efectivo) {
            p.nCopiasTicket = Perfil.nImpCopias;
            // The stored net amount gets the tax on top: 50.00 at a rate of 0.10 is 55.00 in
            // euros. Pesetas go through their own conversion.
            if (pta)
                A = PesetasConIva(stored, f);
            else if (eur)
                A = stored.multiplica(f + 1, 2);
            p.TotalPagos += A;
            p.ImportePago = A;
            if (!ventas && muestra) {
                // The first euro line of the narrow ticket has a 2-column indent and an 8-column
                // amount. With `lWostrin` at "1" and `nImpLineas` at 0 or below, the first euro
                // slot prints no line in either design, while later slots do.
                if (pta)
                    j.linea((primero ? blancos(5) + "Forma de Pago: " : blancos(20)) + D + ": "
                        + R(P(A), 21));
                else if (eur && primero && estrecho && Perfil.nImpLineas > 0)
                    j.linea(
                        z1 + blancos(2) + "Forma de Pago: " + D + ": " + RT(t->grande, E(A), 8));
                else if (eur && primero && estrecho && Param.lWostrin != u"1")
                    j.linea(z1 + blancos(2) + "F.Pago: " + D + ": " + RT(t->grande, E(A), 8));
                else if (eur && !(primero && estrecho)
                    && !(primero && Perfil.nImpLineas <= 0 && Param.lWostrin == u"1"))
                    j.linea(z1 + (primero ? blancos(5) + "Forma de Pago: " : blancos(20)) + D + ": "
                        + RT(t->grande, E(A), 21));
            }
            continue;
        }
        p.nCopiasTicket = 1;
        // The narrow ticket keeps room and invitation amounts as stored.
        A = estrecho ? stored : stored.multiplica(f + 1, 2);
        p.ImportePago = A;
        // For the sales screen a room or invitation slot ends here: its amount is kept as the last
        // payment, but no line is printed and it does not reach the sum at the end of the loop.
        if (ventas)
            continue;
        // The euro room line shows the amount with tax even where the stored one is kept: on the
        // narrow ticket 50.00 at 0.10 prints 55.00, while `ImportePago` stays at 50.00.
        // Invitations on that ticket print the stored amount.
        const Importe conIva = stored.multiplica(f + 1, 2);
        if (tipo == 2 && muestra && estrecho && eur && primero) {
            j.linea(z1 + "F.Pago: "
                + j.oem(QStringLiteral("Hab:") + ajustado(H, 4) + QStringLiteral(" :")
                    + ajustado(z33 + E(conIva), 7)));
        } else if (tipo == 2 && muestra && estrecho) {
            if (pta)
                j.linea(primero ? "Forma de Pago: " + j.oem(hab(H, P(stored), 21))
                                : j.oem(QString(10, u' ') + hab(H, P(stored), 21)));
            else if (eur)
                j.linea(z1 + j.oem(QString(10, u' ') + hab(H, z33 + E(conIva), 21)));
        } else if (tipo == 3 && muestra && estrecho) {
            if (pta)
                j.linea((primero ? blancos(5) + "Forma de Pago: " : blancos(20)) + D + ":"
                    + R(P(stored), 21));
            else if (eur && primero)
                j.linea(z1 + blancos(2) + "F.Pago: " + D + ":" + RT(t->grande, E(stored), 7));
            else if (eur)
                j.linea(z1 + blancos(20) + D + ":" + RT(t->grande, E(stored), 21));
            if (eur && primero)
                p.cHuespedTicket = H;
            EscribeInvitacionSlot(j, z1, *slot);
        } else if (tipo == 2 && muestra) {
            if (pta)
                j.linea(primero ? "Forma de Pago: " + j.oem(hab(H, P(A), 21))
                                : j.oem(QString(10, u' ') + hab(H, P(A), 21)));
            else if (eur)
                j.linea(z1
                    + (primero ? "Forma de Pago: " + j.oem(hab(H, z33 + E(A), 21))
                               : j.oem(QString(10, u' ') + hab(H, z33 + E(A), 21))));
        } else if (tipo == 3 && muestra) {
            if (pta) {
                j.linea((primero ? blancos(5) + "Forma de Pago: " : blancos(20)) + D + ":"
                    + R(P(A), 21));
            } else if (eur && primero) {
                // Dividing by the same factor takes the tax off again, so the first euro
                // invitation shows its net amount: 55.00 at 0.10 prints 50.00. The running sum
                // below still receives the 55.00.
                j.linea(z1 + blancos(5) + "Forma de Pago: " + D + ":"
                    + RT(t->grande, E(A.divide(f + 1)), 21));
                p.cHuespedTicket = H;
            } else if (eur) {
                j.linea(z1 + blancos(20) + D + ":" + RT(t->grande, E(A), 21));
            }
            EscribeInvitacionSlot(j, z1, *slot);
        }
        p.TotalPagos += A;
    }
    if (Param.lWostrin != u"1")
        j.linea();
    return {};
}

// Prints a total when no payment lines were written, then the discount, tips and currency lines.
// It must follow `EscribePagosRecibo`, whose `lineasPago`, `ImportePago` and `TotalPagos` it
// reads.
Status EscribeDescuentosRecibo(ReciboTexto &p)
{
    TrabajoTexto &j = p.trabajo;
    auto t = tamanos();
    if (!t.ok())
        return Status::failureOf(t);
    const QByteArray &z1 = t->normal;
    const double f = p.nFactorIva;
    const bool pta = pesetas(p), eur = euros(p);
    const bool estrecho = p.diseno.estrecho;
    // A split part already carries its share of the table's discount: the table's club discount
    // is not its own.
    const Importe club = estrecho ? p.dtoClub : Importe();
    const QString &Q = Param.cImpuesto;
    if (!p.lineasPago) {
        // A part's amount already carries the club discount; the narrow ticket starts from the
        // sales screen's total and takes it off.
        Importe T = estrecho ? p.venta.total : p.ImporteParte;
        // With prices that hold the VAT, the net club amount is raised before it is shown and
        // taken off: 10.00 at 1.10 is 11.00. A wide receipt has its club amount at zero here and
        // skips both branches.
        if (f > 1 && !club.isZero() && (pta || eur)) {
            j.linea(z1 + blancos(20) + "Dto. Club :" + R(F(p, club.multiplica(f)), 21) + " -");
            if (estrecho)
                T = (T - club.multiplica(f)).redondea(pta ? 0 : 2);
        } else if (f <= 1 && !club.isZero()) {
            j.linea(blancos(20) + "Dto. Club :" + R(P(club), 21) + " -");
            if (estrecho)
                T = T - club;
        }
        const QByteArray negrilla = TrabajoTexto::ansi(Perfil.cImpNegrillaON);
        if (f > 1 && estrecho && (pta || eur)) {
            j.linea(blancos(11) + negrilla + " Pts  " + L(Q, 8)
                + " Incl.: " + RT(t->grande, F(p, T), 21));
            j.linea(
                z1 + blancos(11) + L(Q, 5) + " (" + R(enMascara((f - 1) * 100, "0.00"), 5) + "%)");
        } else if (f <= 1 && pta) {
            // The narrow ticket adds the tax to its total; a part holds it already.
            const Importe base = estrecho ? T : baseParte(p, T);
            // Both designs reach the same figures from different starting points. At 0.10 a narrow
            // total of 1000 gives base 1000, tax 100 and total 1100; a part of 1100 gives back
            // base 1000, with the remaining 100 as tax.
            const Importe total = estrecho ? T.multiplica(f + 1) : T;
            j.linea(blancos(11) + "Sub   Total        :" + R(P(base), 21));
            j.linea(blancos(11) + L(Q, 8) + " (" + R(enMascara(f * 100, "0.00"), 5)
                + "%)  :" + R(P(estrecho ? T.multiplica(f) : total - base), 21));
            j.linea(blancos(11) + negrilla + " Pts  " + L(Q, 5) + " Incl.  :" + R(P(total), 21));
        } else if (f <= 1 && eur && !estrecho && T > Importe() && activo(Param.lInviCoste)
            && p.TipoPagoMesa == 3) {
            // The payment loop did not run, so an invitation at cost gets its lines here, from the
            // first slot. A part of zero prints none.
            auto slot = LeeSlotPago(p.primera(), 0);
            if (!slot.ok())
                return Status::failureOf(slot);
            EscribeInvitacionSlot(j, z1, *slot);
        }
    }
    EscribeTodoIncluidoCuenta(j, p.venta.bTarifa[2], p.ImportePago, p.moneda);
    auto tips = columnaImporte(p.primera(), "Tips");
    if (!tips.ok())
        return Status::failureOf(tips);
    // Gathers what the currency line needs from the sections before it. The discounted payment is
    // filled in further down, so the line is written last.
    EquivalenteCuenta equivalente;
    equivalente.nif = p.lImprimeNif;
    equivalente.incluido = f > 1;
    equivalente.moneda = p.moneda;
    equivalente.dto = p.dto;
    equivalente.totalPagos = p.TotalPagos;
    equivalente.ultimoPago = p.ImportePago;
    if (!estrecho) {
        // With no payment line there is no method to show the discounted payment under.
        equivalente.pagoDescontado = EscribeDescuentoCuenta(j, z1, t->grande, p.dto, p.ImportePago,
            p.lineasPago ? std::optional(p.cDescripcionPago) : std::nullopt, p.moneda, p.staging);
        EscribeOtrosServiciosCuenta(j, z1, *tips);
        EscribeEquivalenteCuenta(j, z1, equivalente);
        return {};
    }
    // During a close the discounted payment is left unset and its line is not written; the
    // percentage is still printed.
    if (p.dto > 0) {
        if (!p.staging) {
            // Worked out whether or not it is printed, because the currency line uses it. It is
            // shown only if payment lines came before, since otherwise there is no method to name.
            equivalente.pagoDescontado = PagoDescontado(p.ImportePago, p.dto);
            if (p.lineasPago && eur)
                j.linea(blancos(5) + "F.Pago: " + p.cDescripcionPago + ":"
                    + RT(t->grande, E(*equivalente.pagoDescontado), 8));
            else if (p.lineasPago && pta)
                j.linea(blancos(5) + "Forma de Pago: " + p.cDescripcionPago + ":"
                    + RT(t->grande, P(*equivalente.pagoDescontado), 21));
        }
        j.linea();
        j.linea(z1 + blancos(2) + "Descuento :" + R(enMascara(p.dto, "0.00"), 15) + "%");
        j.linea();
    }
    if (*tips > Importe()) {
        j.linea();
        j.linea(z1 + "Tips   : " + R(E(*tips), 21));
        j.linea();
    }
    EscribeEquivalenteCuenta(j, z1, equivalente);
    return {};
}

// Writes what follows the amounts: client block, change, donation, thanks and signature boxes. The
// signatures depend on the guest name that the heading or an invitation slot left in
// `cHuespedTicket`.
Status EscribeCierreRecibo(ReciboTexto &p)
{
    TrabajoTexto &j = p.trabajo;
    auto t = tamanos();
    if (!t.ok())
        return Status::failureOf(t);
    const QByteArray &t1 = t->normal, &t33 = t->grande;
    const QByteArray reglaT1 = t1 + regla(p, 52);
    // One box for all the places that may need it. When both parameters are "0" an empty line
    // takes the place of the room field, so the box keeps its height.
    const auto cajaFirma = [&] {
        j.linea(t1 + BordeFirmaArriba()).linea();
        const bool sinHab = Param.lFirma == u"0" && Param.lYevro == u"0";
        j.linea(sinHab ? QByteArray() : CampoHabitacionFirma()).linea().linea();
        j.linea(t1 + BordeFirmaAbajo());
    };

    j.linea();
    if (const Status st = EscribeClienteDrumelo(j, t1, 52); !st.ok())
        return st;
    const bool estrecho = p.diseno.estrecho;
    EscribeRecibidoCambio(j, p.cobro, p.staging, estrecho ? t1 : t1 + blancos(5));
    if (!estrecho && terminal::lDtoAbonadoAplicado) {
        j.linea(t1 + blancos(5) + TrabajoTexto::textoCargado(QStringLiteral(" * Menú Gratis * ")));
        j.linea();
    }
    if (!estrecho && activo(Param.lDonativo) && activo(Param.lZelt)) {
        // A close uses the amount typed in the charge, and prints that text as it came while
        // adding its numeric value. Before the close a fixed 1.00 is printed and added.
        const double importe = p.staging ? common::ConvierteNumero(p.cobro.donativo) : 1.0;
        const QString texto = p.staging ? p.cobro.donativo : enMascara(1.0, "0.00");
        auto suma = Importe::fromDouble(importe);
        if (!suma.ok())
            return Status::failureOf(suma);
        j.linea(t1 + blancos(2)
            + TrabajoTexto::textoCargado(
                QStringLiteral("Donativo a ") + terminal::cTextoDonativo + QStringLiteral(": "))
            + TrabajoTexto::textoCargado(texto));
        j.linea(reglaT1);
        // The donation goes on top of the last payment in the printed line alone; neither
        // `ImportePago` nor `TotalPagos` changes.
        j.linea(t1 + blancos(25) + "Importe TOTAL: " + RT(t33, E(p.ImportePago + *suma), 9));
        j.linea(reglaT1);
    }
    FormaGracias gracias;
    gracias.tamano = t33;
    gracias.copia = estrecho && p.copia;
    gracias.espanolSinTamano = estrecho;
    EscribeGracias(j, p.cIdiomaHuesped, gracias);
    // Each design has its own switch for the form, and neither prints it during a close.
    if (activo(estrecho ? Param.lFirmaPreticket : Param.lFenko) && !p.staging) {
        j.linea();
        EscribeFormularioFirma(j, t1, t1);
    }
    EscribeGraciasAleman(j, t33);
    // A box needs a reason to sign, either the pre-invoice setting or a guest name, and `lFenko`
    // at "1" rules it out.
    const bool conCaja
        = Param.lFenko != u"1" && (activo(Param.PreFactura) || !p.cHuespedTicket.isEmpty());
    if (estrecho) {
        if (activo(Param.lFirma)) {
            j.linea(t1);
            if (conCaja) {
                if (activo(Param.lKestova))
                    j.linea(blancos(5)
                        + j.oem(QStringLiteral("Hab: ")
                            + p.primera().value(QStringLiteral("Habitacion")).toString()
                            + QStringLiteral(" - ") + p.cHuespedTicket));
                cajaFirma();
            }
            j.linea();
        }
        return {};
    }
    if (activo(Param.lTicketconTips))
        j.linea(blancos(40) + "Tips:_____");
    if (activo(Param.lFirmaPreticket)) {
        j.linea(t1);
        if (conCaja)
            cajaFirma();
        if (p.cHuespedTicket.isEmpty() && !p.staging)
            cajaFirma();
        j.linea();
    } else if (!p.cHuespedTicket.isEmpty() && p.staging) {
        j.linea();
        cajaFirma();
    }
    return {};
}

// Feeds the paper past the head and cuts it. A profile with `nImpLineas` at 0 gets four empty
// lines and the cut; `l5000` outside a close gives the feed without the cut unless that profile
// value is 0 too.
void EscribeFinRecibo(ReciboTexto &p)
{
    TrabajoTexto &j = p.trabajo;
    if ((activo(Param.l5000) && !p.staging) || Perfil.nImpLineas == 0) {
        for (int i = 0; i < 4; ++i)
            j.linea();
        if (Perfil.nImpLineas == 0)
            j.linea(TrabajoTexto::ansi(Perfil.cImpCorte));
    }
}

namespace {

// The number and the pending mark of exactly the rows read, committed before the first line
// is written; every part finds the number the first one took.
Status numera(ReciboTexto &p)
{
    // The rows are looked up under `nDpto`, while the counter further down belongs to the sale's
    // department. The two can differ, so they must not be merged.
    OrigenPreticket origen;
    origen.departamento = p.nDpto;
    origen.mesa = p.cCodMesa;
    // The narrow ticket prints a close's staging copy, one line per product and price.
    origen.staging = p.diseno.estrecho && p.staging;
    origen.sinTipoCargo = p.diseno.estrecho;
    Numeracion num;
    num.contadorDpto = p.venta.codDpto;
    num.camarero = p.nCodCamarero;
    num.albaran = activo(Param.PreFactura) && terminal::lEsAlbaran;
    auto numero = NumeraPreticket(terminal::ConexionBD(), origen, num, p.lineas);
    if (!numero.ok())
        return Status::failureOf(numero);
    // A table without lines is not an error: the number fields on `p` stay as they were and
    // `imprime` ends quietly on the same test.
    if (p.lineas.filas.empty())
        return {};
    p.albaran = numero->esAlbaran;
    p.nNumeroTiquet = numero->tiquet;
    p.nAlbaran = numero->albaran;
    // The terminal's own delivery note number follows the one just given; an ordinary ticket
    // leaves it alone.
    if (p.albaran)
        terminal::nAlbaran = numero->albaran;
    return {};
}

// Sends the finished text, if there is a device and the no-print toggle allows it. The table has
// been numbered by now, so returning without sending does not undo that.
Status envia(ReciboTexto &p)
{
    // The narrow ticket's copies are those of the last method its payment lines read.
    const int forma
        = p.diseno.estrecho ? p.FormaPagoMesa : p.primera().value(QStringLiteral("Fp0")).toInt();
    auto copias = data::CopiasFormaPago(forma, p.venta.codDpto);
    if (!copias.ok())
        return Status::failureOf(copias);
    // The preview comes before the device and toggle tests, so it opens even when nothing is going
    // to be printed.
    const bool vistaPrevia = Param.lTest == u"1";
    if (vistaPrevia) {
        // The editor gets a copy: the send deletes the print file at once.
        const QString copia = CopiaPreticketParaProgramas(p.trabajo.bytes());
        if (!copia.isEmpty())
            AbreEnEditor(copia);
    }
    // The narrow ticket is sent whatever the no-print toggle says.
    if (p.cDispositivoPreticket.isEmpty() || (p.venta.noImpresion && !p.diseno.estrecho))
        return {};
    // Sent from memory: a print file made only to be read back and deleted cost an inode on
    // the disk at every ticket, which a busy disk makes wait.
    const QByteArray &datos = p.trabajo.bytes();
    const bool paginado = Perfil.nImpLineas > 0;
    // The retry question is handled inside this call and its outcome is not passed on: `envia`
    // reports success either way, so a print that fails here does not lead to
    // `AvisaCuentaNoImpresa`.
    ReintentaImpresion(
        [&] {
            // Set on every attempt, replacing whatever the payment loop left in `nCopiasTicket`.
            // The method's copies, the profile's copies and the extra-copy setting for discounted
            // bills all enter into it.
            p.nCopiasTicket
                = CopiasCuenta(*copias, Perfil.nImpCopias, activo(Param.lImpCopiaDto) && p.dto > 0);
            return paginado ? EnviaDatosPaginado(p.cDispositivoPreticket, datos, p.nCopiasTicket)
                            : EnviaDatosImpresora(p.cDispositivoPreticket,
                                QStringLiteral("Orbanza"), datos, p.nCopiasTicket);
        },
        QStringLiteral("Error de impresión"));
    return {};
}

// The order of the steps is part of the result: printer profile before the work text, numbering
// before the heading, lines before totals, totals before payments and payments before discounts.
// An error at any step returns at once, so the send is reached with a complete text or not at all.
Status imprime(ReciboTexto &p)
{
    if (const Status st = OfertaTodoIncluido(p); !st.ok())
        return st;
    auto cadena = ImpresoraPreticket(p.venta.codDpto, p.cobro.segundaImpresora, false);
    if (!cadena.ok())
        return Status::failureOf(cadena);
    p.cImpresoraPreticket = *cadena;
    // With the no-print toggle down the profile loaded last stays in force; a printer
    // without a profile row has been told by the loader, and the receipt is still made.
    if (!p.venta.noImpresion || p.diseno.estrecho)
        if (auto perfil = CargaImpresora(p.nDpto, p.cImpresoraPreticket); !perfil.ok())
            return Status::failureOf(perfil);
    p.cDispositivoPreticket
        = p.cImpresoraPreticket.isEmpty() ? QString() : DispositivoImpresora(p.cImpresoraPreticket);
    auto iva = data::DevuelveIva(p.venta.codDpto, false);
    if (!iva.ok())
        return Status::failureOf(iva);
    p.nFactorIva = *iva;
    p.moneda = MonedaDepartamento(terminal::cMonedaDpto);
    // Created after the profile is loaded because it takes the code page in force; made earlier,
    // accented letters would be converted for the printer used before.
    p.trabajo = TrabajoTexto(CodigoPaginaCargada());
    // The sums are cleared on each run. The narrow total and the payments are added to, not
    // assigned, so a second print with the same object would otherwise double them.
    p.BaseLineas = p.TotalLineas = p.TotalPagos = p.ImportePago = p.ImporteDescuento = Importe();
    p.nCopiasTicket = 0;
    p.lineasPago = false;
    p.FormaPagoMesa = p.TipoPagoMesa = 0;

    if (const Status st = numera(p); !st.ok())
        return st;
    // Nothing to bill: success, with no text written and nothing sent. It also protects the later
    // steps, which read the first row without testing for one.
    if (p.lineas.filas.empty())
        return {};
    if (const Status st = LeePrimeraFila(p); !st.ok())
        return st;
    if (const Status st = EscribeCabeceraRecibo(p); !st.ok())
        return st;
    if (const Status st = EscribeEscoteRecibo(p); !st.ok())
        return st;
    if (const Status st = EscribeLineasRecibo(p); !st.ok())
        return st;
    if (const Status st = EscribeTotalesRecibo(p); !st.ok())
        return st;
    if (const Status st = EscribePagosRecibo(p); !st.ok())
        return st;
    if (const Status st = EscribeDescuentosRecibo(p); !st.ok())
        return st;
    if (const Status st = EscribeCierreRecibo(p); !st.ok())
        return st;
    EscribeFinRecibo(p);
    return envia(p);
}

} // namespace

// Prints the narrow ticket. Whether this is a close or a copy is taken from the terminal's state
// at the start and kept on `p`, so all sections work with the same answer.
Status ImprimeTicketSoloPagoMicros(ReciboTexto &p)
{
    p.diseno = kDisenoMicros;
    p.ImporteParte = Importe();
    p.staging = terminal::lLeeDeTemporal;
    p.copia = terminal::lCopiaPreticket;
    const Status st = imprime(p);
    // The tax-number header is asked for one print at a time: the flag is cleared after a failure
    // as well, and a later print must set it again.
    p.lImprimeNif = false;
    if (!st.ok())
        AvisaCuentaNoImpresa(p, st);
    return st;
}

// Prints the receipt of one share of a table. `parte` must be the final amount with discounts and
// tax in it, as it is printed unchanged as the total and the base is divided out of it. `p.copia`
// is left as the caller set it.
Status ImprimeDivision(ReciboTexto &p, Importe parte)
{
    p.diseno = kDisenoDivision;
    p.ImporteParte = parte;
    // Printed during a close; the lines are still those of the open table.
    p.staging = terminal::lLeeDeTemporal;
    const Status st = imprime(p);
    p.lImprimeNif = false;
    if (!st.ok())
        AvisaCuentaNoImpresa(p, st);
    return st;
}

} // namespace kuz::printing::bill
