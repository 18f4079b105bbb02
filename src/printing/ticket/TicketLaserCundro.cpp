// The reprint form's blocks: bare figures at the top of pre-printed stationery, then the older
// text layout of the lines, totals, payments and foot in pesetas or euros.
#include "common/Traduce.h"
#include "data/lookups/FormasPago.h"
#include "data/tira/Totales.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "printing/PerfilImpresora.h"
#include "printing/TrabajoTexto.h"
#include "printing/bill/CalculosPago.h"
#include "printing/page/ImpresionPagina.h"
#include "printing/ticket/TextoTicketFinal.h"
#include "printing/ticket/TicketLaserEstado.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <cmath>

namespace kuz::printing::ticket::laser {

using platform::Importe;
using platform::Status;
using texto::Fmt;
using texto::TQ;

namespace {

// True only when lImpresionCundro is exactly "1". The header then keeps its bare figures and loses
// the captions and rules, and the foot loses its thanks; amounts and totals are drawn either way.
bool desnudo()
{
    return terminal::Param.lImpresionCundro == u"1";
}

// The receipt printers' rule character, as the page draws it.
QString raya(int n)
{
    return QString(n, QChar(0x2500));
}

// A peseta amount: whole, a half to the even neighbour.
Importe pesetas(double v)
{
    // Rounding comes before the scaling, so the amount carries no fraction: 1073.21 becomes 1073
    // times kEscala units. nearbyint follows the current rounding mode, and the half to even holds
    // under the default one.
    return Importe::fromUnits(qint64(std::nearbyint(v)) * Importe::kEscala);
}

} // namespace

// Draws the header and leaves cNombreHuesped set for pieReimpresion, which decides the signature
// line from it, so this block has to run before the foot.
void Laser::encabezadoReimpresion()
{
    const QString mesa = texto(fila, "Mesa");
    // The 80 blanks push the figure to the right-hand side of the stationery. These top figures
    // are placed by blanks and empty rows alone, so a change in either moves them off their
    // places.
    fijo(0, blancos(80) + ajusta(ll.nNumTiquet, "I", 9));
    blanco(2);
    // The day of printing, not the document's own: Fecha appears only in the captioned part below.
    fijo(0,
        blancos(80)
            + ajusta(platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")), "I", 12));
    blanco();
    fijo(0, blancos(80) + QStringLiteral("Mesa: ") + ajusta(mesa, "I", 5));
    blanco(3);

    // A Null Fecha or Hora leaves its place empty, but the slash between them is still drawn.
    if (!desnudo()) {
        const QVariant fecha = fila.value(QStringLiteral("Fecha"));
        const QVariant hora = fila.value(QStringLiteral("Hora"));
        fijo(0,
            QStringLiteral("Mesa      : ") + ajusta(mesa, "D", 4) + blancos(9)
                + (fecha.isNull()
                        ? QString()
                        : platform::Db::toDate(fecha).toString(QStringLiteral("dd-MM-yyyy")))
                + QStringLiteral(" / ")
                + (hora.isNull() ? QString()
                                 : platform::Db::toTime(hora).toString(QStringLiteral("HH:mm"))));
        fijo(0,
            QStringLiteral("Camarero  : ")
                + ajusta(fila.value(QStringLiteral("Camarero")), "D", 4));
    }
    // The guest is asked for even without a room.
    const QVariant habitacion = fila.value(QStringLiteral("Habitacion"));
    // Looked up even when the captions are off, because the foot needs the name whether or not it
    // is drawn here.
    cNombreHuesped = hotel::NombreHuespedHabitacion(habitacion, ll.IdDepartamento);
    if (!cNombreHuesped.trimmed().isEmpty() && !desnudo())
        en(0,
            QStringLiteral("Habitación  : ") + habitacion.toString() + QStringLiteral(" - ")
                + cNombreHuesped,
            true);
    if (!desnudo())
        regla(0, 7.0);
    // lRestPelmok is tested first, so its column heads print even on the bare form; the other
    // heads give way to it.
    if (terminal::activo(terminal::Param.lRestPelmok))
        fijo(0,
            QStringLiteral("Unidad   Descripción                ") + blancos(20)
                + QStringLiteral("       Euros."));
    else if (!desnudo())
        fijo(0,
            QStringLiteral("Uni Descripción                  ") + blancos(20)
                + QStringLiteral("                 Eur."));
    if (!desnudo())
        regla(0, 7.0);
}

// Draws each line that prints and adds up nTotalLineas, nBaseDto and nLineas, from which
// totalesReimpresion works. In a currency other than PTA or EUR the line's own row is not drawn,
// but the sums still grow.
Status Laser::lineasReimpresion()
{
    const bool pta = cMoneda == u"PTA", eur = cMoneda == u"EUR";
    for (const QSqlRecord &l : doc.lineas) {
        auto leida = linea(l);
        if (!leida.ok())
            return Status::failureOf(leida);
        // A line the filter leaves out adds nothing to the sums or the count, and its attribute is
        // skipped too.
        if (!*leida)
            continue;
        const QString &desc = (*leida)->desc;
        const Importe &precio = (*leida)->precio;
        const double uds = (*leida)->uds;
        const Importe cantidad = (*leida)->cantidad;
        // The discount base is kept net of VAT whichever way prices are stored: 11.00 with a
        // factor of 1.10 adds 10.00, while with a rate of 0.10 the amount is net already and goes
        // in as it is. Four decimals keep the rounding of single lines out of the sum.
        nBaseDto += incluido() ? bill::EntreFactor(cantidad, nFactorIva, 4) : cantidad;
        if (pta) {
            fijo(0,
                unidades(uds) + u' ' + desc + QStringLiteral("  ")
                    + ajusta(Fmt(precio, "#,##0"), "D", 6) + u' '
                    + ajusta(Fmt(cantidad, "#,##0"), "D", 7));
        } else if (eur) {
            // The pen stays on the row, so the amount ends up beside its description instead of
            // under it.
            fijo(0, unidades(uds) + u' ' + desc, false);
            derecha(8.0, Fmt(cantidad));
        }
        nTotalLineas += cantidad;
        ++nLineas;
        atributo(l);
    }
    if (!desnudo())
        regla(0, 7.0);
    return dispositivo();
}

// Takes the discounts off nTotalLineas and draws the totals. pagosReimpresion reads the reduced
// nTotalLineas afterwards, so this must run between the lines and the payments.
Status Laser::totalesReimpresion()
{
    // The factor has two readings: from 1 up it is a multiplier with VAT included (1.10 for 10%),
    // below 1 it is the bare rate (0.10) and the lines are net. Each half of this method serves
    // one of them.
    const double f = nFactorIva;
    // Lines printed as charged have every discount off already.
    const double nDtoTiquet = lineasCobradas ? 0 : this->nDtoTiquet;
    // Both locals hide members of the same name, which keep their values: the foot still prints
    // the percentage of nDtoTiquet when the lines are printed as charged.
    const Importe nDtoClubTiquet = lineasCobradas ? Importe() : this->nDtoClubTiquet;
    const bool pta = cMoneda == u"PTA", eur = cMoneda == u"EUR";
    const QString impuesto = terminal::Param.cImpuesto;
    if (f >= 1) {
        if (!nDtoClubTiquet.isZero()) {
            fijo(11.0,
                blancos(80) + QStringLiteral("Dto. Club :") + ajusta(Fmt(nDtoClubTiquet), "D", 21)
                    + QStringLiteral(" -"),
                true, true);
            // The club amount is net and the total here includes VAT, so the factor is applied
            // first: 10.00 at 1.10 lowers the total by 11.00.
            nTotalLineas -= bill::PorFactor(nDtoClubTiquet, f, 4);
        }
        if (pta) {
            fijo(0,
                blancos(10) + QStringLiteral("Total Pts ") + ajusta(impuesto, "I", 6)
                    + QStringLiteral(" Inc:") + ajusta(Fmt(nTotalLineas, "#,0"), "D", 21));
            fijo(0, blancos(10) + raya(42));
        } else if (eur) {
            if (nDtoTiquet > 0) {
                Importe dto = bill::ImporteDescuento(nBaseDto, nDtoTiquet);
                if (nDtoClubTiquet.isZero()) {
                    // The total charged: the discount taken once off the rows that take
                    // discounts. Under the lines as sold, with no base between, the discount is
                    // what leaves their total.
                    auto reparto = RepartoDescuentoDocumento(
                        doc.filas, nDtoTiquet, QStringLiteral("Unidades"));
                    if (!reparto.ok())
                        return Status::failureOf(reparto);
                    // The difference has to be taken before nTotalLineas is replaced. Lines of
                    // 50.00 with a charged total of 45.00 print a discount of 5.00.
                    dto = nTotalLineas - reparto->total;
                    nTotalLineas = reparto->total;
                } else {
                    nTotalLineas = bill::PorFactor(nBaseDto - dto, f);
                }
                fijo(0,
                    blancos(80) + QStringLiteral("Descuento :")
                        + ajusta(QStringLiteral("-") + Fmt(dto), "D", 22));
            }
            // Fills the page so that the totals land at the same height on the stationery: with
            // nImpLineas 20, 12 lines are followed by 9 empty rows and 19 by 2. From 20 lines on
            // nothing is added and the totals simply follow.
            if (nLineas < Perfil.nImpLineas)
                blanco(Perfil.nImpLineas - nLineas + 1);
            // Split from the final total, after every discount, so that the VAT printed belongs to
            // the total printed below it.
            const data::BaseCuota iva = doc.desglose(nTotalLineas, f);
            fijo(8.0, blancos(85) + Fmt(iva.cuota), true, true);
            blanco(3);
            tamano(15);
            fijo(8.0, blancos(85) + Fmt(nTotalLineas), true, true);
            // Without this the payments and the foot would go on in size 15.
            tamanoBase();
        }
        return dispositivo();
    }
    // The percentage first, then the club amount off what is left, as the charge takes them.
    if (eur && nDtoTiquet > 0) {
        // Rounded to the cent before anything else is worked out from it. Lines of 20.00 with 10%
        // leave 18.00; a club amount of 1.00 leaves 17.00 as the subtotal.
        const Importe dto = bill::ImporteDescuento(nTotalLineas, nDtoTiquet);
        nTotalLineas = (nTotalLineas - dto).redondea(2);
        fijo(0, blancos(13) + QStringLiteral("Descuento :-") + Fmt(dto));
    }
    if (!nDtoClubTiquet.isZero() && (pta || eur)) {
        fijo(0,
            blancos(20) + QStringLiteral("Dto. Club :") + Fmt(nDtoClubTiquet, pta ? "#,0" : "0.00")
                + QStringLiteral(" -"));
        nTotalLineas -= nDtoClubTiquet;
    }
    if (pta) {
        fijo(0,
            blancos(20) + QStringLiteral("Subtotal  :")
                + ajusta(Fmt(nTotalLineas, "#,0"), "D", 21));
        fijo(0,
            blancos(20) + ajusta(impuesto, "I", 10) + u':'
                + ajusta(Fmt(bill::PorFactor(nTotalLineas, f, 4), "#,0"), "D", 21));
        fijo(0, blancos(20) + raya(32));
        fijo(0,
            blancos(20) + QStringLiteral("Total Pts.:")
                + ajusta(Fmt(bill::PorFactor(nTotalLineas, f + 1, 4), "#,0"), "D", 21));
    } else if (eur) {
        fijo(0, blancos(13) + QStringLiteral("Subtotal:"), false);
        derecha(9.8, Fmt(nTotalLineas));
        fijo(0, blancos(13) + impuesto + llano(f * 100) + QStringLiteral("%:"), false);
        derecha(9.8, Fmt(bill::PorFactor(nTotalLineas, f)));
        regla(1.5, 9.0);
        fijo(0, blancos(13) + QStringLiteral("Total Euros.:"), false);
        // Adding 1 turns the rate into a multiplier: 17.00 at 0.10 prints 18.70. nTotalLineas
        // itself stays net here, and pagosReimpresion applies the VAT again where it needs the
        // gross.
        grande(9.8, Fmt(bill::PorFactor(nTotalLineas, f + 1)));
    }
    return dispositivo();
}

// Draws the payment slots and sums nTotalPagado, which the foot converts into the other currency.
// A document whose first slot is 0 gets a summary of its total and VAT instead.
Status Laser::pagosReimpresion()
{
    const double f = nFactorIva;
    const bool pta = cMoneda == u"PTA", eur = cMoneda == u"EUR";
    auto imp0 = importe(fila, QStringLiteral("Imp0"));
    if (!imp0.ok())
        return Status::failureOf(imp0);
    if (imp0->isZero()) {
        // The document's own total after its discounts stands for both totals of the screens.
        const Importe T = nTotalLineas;
        const char *mascara = pta ? "#,0" : "0.00";
        if (!pta && !eur)
            return dispositivo();
        if (f > 1) {
            // The bold sequence is counted in the width but never drawn, so taking it out would
            // shift the text that follows.
            fijo(0,
                blancos(11) + secuencias.negrita
                    + (pta ? QStringLiteral(" Pts  ") : QStringLiteral(" Euro  "))
                    + ajusta(terminal::Param.cImpuesto, "I", 8) + QStringLiteral(" Incl.: ")
                    + ajusta(Fmt(T, mascara), "D", 21));
            // The rate is recovered from the multiplier: 1.10 prints as 10.00%. The other branch
            // holds the rate itself and only multiplies it by 100.
            fijo(0,
                blancos(11) + ajusta(terminal::Param.cImpuesto, "I", 5) + QStringLiteral(" (")
                    + ajusta(Fmt((f - 1) * 100, "0.00"), "D", 5) + QStringLiteral("%)"));
        } else {
            fijo(0,
                blancos(11) + QStringLiteral("Sub   Total       : ")
                    + ajusta(Fmt(T, mascara), "D", 21));
            fijo(0,
                blancos(11) + ajusta(terminal::Param.cImpuesto, "I", 5) + QStringLiteral(" (")
                    + ajusta(Fmt(f * 100, "0.00"), "D", 5) + QStringLiteral("%)     :")
                    + ajusta(Fmt(bill::PorFactor(T, f, 4), mascara), "D", 21));
            blanco();
            fijo(0,
                blancos(11) + secuencias.negrita + QStringLiteral(" Pts  ")
                    + ajusta(terminal::Param.cImpuesto, "I", 9) + QStringLiteral(" Incl. :")
                    + ajusta(Fmt(bill::PorFactor(T, f + 1, 4), mascara), "D", 21));
        }
        return dispositivo();
    }

    // Up to five slots, ending at the first one without an amount. A slot whose type lies outside
    // 0 to 3 is neither drawn nor summed, but the slots after it are still read.
    for (int k = 0; k < 5; ++k) {
        auto leido = pago(k);
        if (!leido.ok())
            return Status::failureOf(leido);
        if (!*leido)
            break;
        const Pago &p = **leido;
        const QString &cFormaPago = p.cFormaPago, &hab = p.hab, &nom = p.nom;
        if (p.tipo < 0 || p.tipo > 3)
            continue;
        const QString forma5 = blancos(5) + QStringLiteral("Forma de Pago: ") + cFormaPago;
        // From here to the end of the loop body this name hides the method pago, so the slot has
        // to be read above.
        Importe pago = p.imp;
        // Gross: in euros the one the charge stored; a row that kept none, and pesetas, times
        // the factor with VAT included, else times the factor and one, whole pesetas or euros
        // to the cent. Other currencies stay as stored.
        const auto bruto = [&](Importe x) {
            if (!pta && !eur)
                return x;
            // The stored gross wins whatever x is passed, so only rows without one are worked out:
            // 10.00 gives 11.00 both at 1.10 and at a rate of 0.10.
            if (eur && !p.conIva.isZero())
                return p.conIva.redondea(2);
            if (f > 1)
                return bill::PorFactor(x, f);
            // Whole pesetas: 1003 at 0.07 is 1073.21 and prints as 1073.
            if (pta)
                return pesetas(x.toDouble() * (f + 1));
            return bill::PorFactor(x, f + 1);
        };
        // Takes pago by reference and draws its value at the time of the call, as
        // primeraHabitacion does, so any adjustment must be assigned before calling. habitacion
        // and invitacion are handed their amount instead.
        const auto grandeLinea = [&](double x) {
            blanco();
            fijo(0, forma5 + QStringLiteral(": "), false);
            grande(x, Fmt(pago));
        };
        const auto habitacion = [&](Importe x, const char *mascara) {
            fijo(0,
                blancos(10) + QStringLiteral("Hab./Sal. ") + ajusta(hab, "D", 4)
                    + QStringLiteral(" :") + ajusta(Fmt(x, mascara), "D", 21));
        };
        const auto primeraHabitacion = [&] {
            fijo(0,
                QStringLiteral("Forma de Pago: Hab./Sal. ") + ajusta(hab, "D", 4)
                    + QStringLiteral(" :") + ajusta(Fmt(pago, "#,0"), "D", 21));
        };
        // The first slot carries the "Forma de Pago" caption; later ones show just the method,
        // indented.
        const auto invitacion = [&](Importe x, const char *mascara) {
            fijo(0,
                (k == 0 ? forma5 : blancos(20) + cFormaPago) + u':'
                    + ajusta(Fmt(x, mascara), "D", 21));
        };
        const QString aut = QStringLiteral("Aut ") + autorizacion(hab, nom);
        if (f > 1) {
            if (p.tipo <= 1) {
                pago = bill::AjusteCentimo(nTotalLineas, bruto(pago));
                // Starts again from p.imp because pago is already gross: 10.00 at 1.10 would
                // otherwise go from 11.00 to 12.10. The sum takes the gross without the cent
                // adjustment, which touches the drawn figure alone.
                nTotalPagado += bruto(p.imp);
                // Later slots of these types are summed but not drawn. For the first, a page
                // length in the profile selects the large figure; without one, lWostrin "1"
                // suppresses the row.
                if (k == 0) {
                    if (Perfil.nImpLineas > 0)
                        grandeLinea(8.0);
                    else if (terminal::Param.lWostrin != u"1")
                        fijo(0,
                            forma5 + QStringLiteral(": ")
                                + ajusta(secuencias.grande + Fmt(pago), "D", 21));
                }
            } else if (p.tipo == 2 && k == 0) {
                // Summed before pago is overwritten, for the same reason: the factor may be
                // applied once only.
                nTotalPagado += bruto(pago);
                pago = bill::AjusteCentimo(nTotalLineas, bruto(pago));
                if (pta)
                    primeraHabitacion();
                else if (eur)
                    grandeLinea(9.8);
            } else if (p.tipo == 2) {
                if (pta)
                    habitacion(pago, "#,0");
                else if (eur)
                    grandeLinea(9.8);
                nTotalPagado += pago;
            } else {
                if (pta || eur)
                    invitacion(pago, pta ? "#,0" : "0.00");
                fijo(0, aut);
                nTotalPagado += pago;
            }
            continue;
        }
        if (p.tipo <= 1) {
            pago = bruto(pago);
            nTotalPagado += pago;
            if (pta)
                fijo(0,
                    (k == 0 ? forma5 : blancos(20) + cFormaPago) + QStringLiteral(": ")
                        + ajusta(Fmt(pago, "#,0"), "D", 21));
            else if (eur) {
                fijo(0, forma5 + QStringLiteral(": "), false);
                derecha(9.0, Fmt(pago));
            }
        } else if (p.tipo == 2) {
            if (pta && k == 0)
                primeraHabitacion();
            else if (pta)
                habitacion(pago, "#,0");
            else if (eur && k == 0) {
                en(0, QStringLiteral("Forma de Pago: Hab./Sal. ") + hab + QStringLiteral(" :"));
                derecha(9.0, Fmt(bruto(pago)));
            } else if (eur)
                habitacion(bruto(pago), "0.00");
            nTotalPagado += pago;
        } else {
            if (pta)
                invitacion(pago, "#,0");
            else if (eur && k == 0) {
                fijo(0, forma5 + u':', false);
                derecha(9.0, Fmt(bill::PorFactor(pago, f + 1)));
            } else if (eur)
                invitacion(bill::PorFactor(pago, f + 1), "0.00");
            // The authorisation gets a row of its own under the invitation, in any currency.
            fijo(0, aut);
            nTotalPagado += pago;
        }
    }
    return dispositivo();
}

// Closes the ticket with values the earlier blocks left behind, nTotalPagado and cNombreHuesped,
// so it has to come last.
Status Laser::pieReimpresion()
{
    const bool pta = cMoneda == u"PTA", eur = cMoneda == u"EUR";
    if (nDtoTiquet > 0) {
        blanco();
        fijo(0,
            blancos(11) + QStringLiteral("         Descuento :") + Fmt(nDtoTiquet, "0.00")
                + QStringLiteral("%"));
        blanco();
    }
    // A Null Tips reads as 0 and draws nothing; an amount that cannot be read ends the block with
    // its failure.
    auto tips = importe(fila, QStringLiteral("Tips"));
    if (!tips.ok())
        return Status::failureOf(tips);
    if (!tips->isZero()) {
        blanco();
        fijo(0, blancos(11) + TQ(QStringLiteral("Otros Servicios   : ")) + Fmt(*tips));
        blanco();
    }
    // The rate is pesetas per euro, and the test also keeps the division away from 0. At a rate of
    // 200, 1000 pesetas show as 5.00 euros and 5 euros as 1000 pesetas, the latter only with
    // lMuestraPta on.
    if (terminal::nCambioEuro > 0) {
        if (pta)
            otraMoneda(QStringLiteral("Euros     : "),
                Fmt(nTotalPagado.toDouble() / terminal::nCambioEuro, "0.00"));
        else if (eur && terminal::activo(terminal::Param.lMuestraPta))
            otraMoneda(QStringLiteral("Ptas      : "),
                Fmt(terminal::nCambioEuro * nTotalPagado.toDouble(), "#,0"));
    }
    if (!desnudo()) {
        blanco();
        gracias();
    }
    // The signature line needs both lFirma and a guest's name, and it is drawn on the bare form as
    // well.
    if (terminal::activo(terminal::Param.lFirma) && !cNombreHuesped.trimmed().isEmpty()) {
        fijo(0, blancos(6) + QString(17, u'_'), false);
        blanco();
    }
    return dispositivo();
}

} // namespace kuz::printing::ticket::laser
