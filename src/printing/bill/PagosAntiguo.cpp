// The older bill's payments, foot and send.
#include "common/Numeros.h"
#include "data/lookups/FormasPago.h"
#include "printing/ComprobacionImpresora.h"
#include "printing/EnvioImpresora.h"
#include "printing/PerfilImpresora.h"
#include "printing/ProgramasExternos.h"
#include "printing/bill/CalculosPago.h"
#include "printing/bill/ComunPreticket.h"
#include "printing/bill/PiezasAntiguo.h"
#include "printing/bill/PreticketAntiguo.h"
#include "printing/bill/SeccionPie.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QFile>
#include <QSqlRecord>

namespace kuz::printing::bill {

using namespace antiguo;

// The amount a slot prints, from the stored one. With `incluido` the factor is a whole multiplier
// (1.10), otherwise a fraction (0.10), hence the `+ 1`: 100 in EUR gives 110.00 either way.
// Invitations, and currencies other than PTA and EUR, come back unchanged.
Importe ConvierteSlotAntiguo(Importe importe, int tipo, int slot, const QString &moneda,
    bool incluido, double factor, bool propinas)
{
    const bool pta = moneda == QLatin1String("PTA");
    const bool eur = moneda == QLatin1String("EUR");
    if (tipo == data::Efectivo || tipo == data::Tarjeta) {
        // Only the branch without included VAT rounds to the whole peseta here; this one leaves
        // that to the print mask, so the sum of payments can carry decimals the paper does not
        // show.
        if (pta && incluido)
            return importe.multiplica(factor);
        if (pta) {
            // Whole pesetas, half values to the even neighbour.
            const Importe exacto = importe.multiplica(factor + 1);
            return *Importe::fromDouble(common::RedondeaPar(exacto.toDouble(), 0));
        }
        if (eur)
            return PorFactor(importe, incluido ? factor : factor + 1, 2);
    } else if (tipo == data::Habitacion && eur) {
        // A room charge with included VAT converts the first slot whatever `propinas` says, later
        // ones only with it: 50 in slot 1 at 1.10 stays 50 without tips and becomes 55.00 with
        // them. Without included VAT the flag decides for every slot.
        if (incluido && (slot == 0 || propinas))
            return PorFactor(importe, factor, 2);
        if (!incluido && propinas)
            return PorFactor(importe, factor + 1, 2);
    }
    return importe;
}

namespace {

// Prints the payment slots one by one and adds them up in `p.nSumaPagos`. The method's type and
// description are read from `p` at each call, so TomaSlotPago has to run for the same index just
// before slot(). It holds references to `p` and its job, which must outlive it.
class PagosAntiguo
{
public:
    // The conditions are settled once for all slots: a factor above 1 means prices hold VAT, and
    // `conLineas` asks for pesetas or euros, since no amount line exists for another currency.
    PagosAntiguo(PreticketAntiguo &p, QByteArray s33)
        : p(p)
        , j(p.trabajo)
        , s33(std::move(s33))
        , incluido(p.nFactorIva > 1)
        , permitido(terminal::Param.lTavon == QLatin1String("0") || p.staging)
        , fuera(p.llamador != Llamador::Ventas)
        , conLineas(pesetas() || euros())
    { }

    // Printing and adding are separate: a cash or card slot that prints no line still reaches the
    // sum at the end, while the early returns leave the sum as it was.
    void slot(int i, const SlotPago &s)
    {
        const int tipo = p.nTipoPago;
        const bool primero = i == 0;
        if (tipo < data::Efectivo || tipo > data::Invitacion)
            return; // discounts and a method not found: nothing printed, nothing added
        const bool eur = euros();
        // Stored in `p` before any line is built, because peseta() and the room line read it from
        // there.
        p.nImportePago = ConvierteSlotAntiguo(
            s.importe, tipo, i, terminal::cMonedaDpto, incluido, p.nFactorIva, p.lTips[size_t(i)]);

        if (tipo == data::Efectivo || tipo == data::Tarjeta) {
            if (fuera && permitido && conLineas) {
                const QByteArray inicio = blancos(11)
                    + (primero ? QByteArray("Forma de Pago: ") : QByteArray()) + p.cDescripcionPago
                    + ": ";
                // The widths differ because the euro field with included VAT is in large print,
                // whose size code takes up part of the 16, while the peseta fields are plain.
                const int w = incluido ? (eur ? 16 : 14) : (primero ? 16 : 15);
                if (incluido)
                    j.linea();
                j.linea(inicio + (eur ? grande(p.nImportePago, "0.00", w) : peseta(w)));
            }
        } else if (tipo == data::Habitacion) {
            // Leaving here also skips the sum: on a bill from the sales screen without included
            // VAT, a room charge is neither printed nor counted.
            if (!incluido && !fuera)
                return;
            if (permitido && conLineas)
                j.linea(lineaHabitacion(i, s));
        } else { // an invitation
            if (!incluido && !fuera)
                return;
            // The authorisation line does not depend on the currency, only the amount line does.
            // With included VAT it prints even when `permitido` is false.
            if (permitido) {
                if (conLineas)
                    j.linea(blancos(11) + (primero ? QByteArray("Forma de Pago: ") : QByteArray())
                        + p.cDescripcionPago + ":"
                        + (eur             ? grande(p.nImportePago, "0.00", 21)
                                : incluido ? peseta(21)
                                           : grande(p.nImportePago, "#,0", 21)));
                j.linea(autorizacion(s));
            } else if (incluido) {
                j.linea(autorizacion(s));
            }
        }
        // otraMoneda() converts this running total later, so what is left out here is missing from
        // the equivalent too.
        p.nSumaPagos += p.nImportePago;
    }

private:
    PreticketAntiguo &p;
    TrabajoTexto &j;
    const QByteArray s33;
    const bool incluido, permitido, fuera, conLineas;

    QByteArray peseta(int w) const { return derecha(mascara(p.nImportePago, "#,0"), w); }
    // Large print: the size code counts in the field.
    QByteArray grande(Importe x, const char *m, int w) const
    {
        return TrabajoTexto::fit(
            s33 + TrabajoTexto::textoCargado(mascara(x, m)), QStringLiteral("D"), w);
    }

    // Builds the room charge line, with the field's width and print size chosen by VAT mode,
    // currency, slot and tips. The label "Forma de Pago: " takes 15 columns; with included VAT
    // later slots get 10 blanks instead, so their text starts at column 21 rather than 26, and
    // without it they start at 10 rather than 25.
    QByteArray lineaHabitacion(int i, const SlotPago &s) const
    {
        const bool eur = euros();
        const bool propinas = p.lTips[size_t(i)];
        QByteArray campo;
        QByteArray inicio;
        if (incluido) {
            inicio = blancos(11) + (i == 0 ? QByteArray("Forma de Pago: ") : blancos(10));
            if (!eur)
                campo = peseta(15);
            else if (i > 0 && propinas)
                campo = derecha(mascara(p.nImportePago, "0.00"), 11);
            else
                campo = grande(p.nImportePago, "0.00", 11);
        } else {
            inicio = blancos(10) + (i == 0 ? QByteArray("Forma de Pago: ") : QByteArray());
            if (i == 0)
                campo = grande(p.nImportePago, eur ? "0.00" : "#,0", 15);
            else if (!eur)
                campo = peseta(21);
            else
                campo = grande(p.nImportePago, "0.00", propinas ? 20 : 21);
        }
        const QString hab = s.habitacion.isNull() ? QString() : s.habitacion.toString();
        // The field goes through Latin-1 so that each byte, the size code included, becomes one
        // character and the whole text can pass through `j.oem` in one piece.
        return inicio
            + j.oem(QStringLiteral("Hab./Sal. ") + ajustado(hab, 4) + QStringLiteral(" :")
                + QString::fromLatin1(campo));
    }

    // The guest name is cut by position and its second character is dropped: room "101" with name
    // "AXBC1234" gives "Aut 101ABC 1234". A name too short for a cut yields an empty part there.
    QByteArray autorizacion(const SlotPago &s) const
    {
        const QString hab = s.habitacion.isNull() ? QString() : s.habitacion.toString();
        const QString &n = s.nombre;
        return blancos(11)
            + j.oem(QStringLiteral("Aut ") + hab + n.mid(0, 1) + n.mid(2, 2) + u' ' + n.mid(4));
    }
};

// The lines of a table with no payment recorded, from the total the sales screen shows less the
// ticket's discounts as the charge takes them, in pesetas to the whole peseta once.
Status sinPago(PreticketAntiguo &p, const QByteArray &negrilla)
{
    TrabajoTexto &j = p.trabajo;
    const double f = p.nFactorIva;
    const bool pta = pesetas(), eur = euros();
    const char *m = pta ? "#,0" : "0.00";
    const QString &impuesto = terminal::Param.cImpuesto;
    const auto pct = PorcentajeCobro(p.cDto);
    // Checked before the total is touched or a line is written, so a bad percentage fails with the
    // job and `nTotalPreticket` as they were.
    if (!pct.ok())
        return Status::failureOf(pct);
    // A reference, not a copy: the discounted and rounded total stays in `p` after this function
    // returns.
    Importe &T = p.nTotalPreticket;
    T = p.venta.total;
    // The charge's total, whether prices hold VAT or not.
    if (pta || eur)
        T = TotalCobradoAntiguo(p, T, *pct).redondea(pta ? 0 : 2);
    // With included VAT the total already holds the tax, so there is no subtotal. The club
    // discount is a net figure and is raised by the factor to match: 10 at 1.10 prints as 11.
    if (f > 1) {
        if (!p.dtoClub.isZero() && (pta || eur)) {
            const Importe club = p.dtoClub.multiplica(f);
            j.linea(blancos(20) + "Dto. Club :" + derecha(mascara(club, m), 21) + " -");
        }
        if (pta || eur) {
            j.linea(blancos(11) + negrilla + " Pts  " + izquierda(impuesto, 14)
                + " Incl.: " + derecha(mascara(T, m), 21));
            // The percentage comes from the part above 1 here (1.10 gives 10.00); further down the
            // factor is itself the fraction (0.10 gives 10.00).
            j.linea(blancos(11) + izquierda(impuesto, 13) + " ("
                + derecha(FormatoMascara((f - 1) * 100, QStringLiteral("0.00")), 5) + "%)");
        }
        j.linea();
        return {};
    }
    if (!p.dtoClub.isZero()) {
        j.linea(blancos(20) + "Dto. Club :" + derecha(mascara(p.dtoClub, "#,0"), 21) + " -");
        // In pesetas and euros the total has already been through TotalCobradoAntiguo; taking the
        // club discount off again would count it twice.
        if (!eur && !pta)
            T -= p.dtoClub;
    }
    // A euro total of zero or less prints none of these three lines, a peseta total prints them
    // regardless. Tax and final total are each worked from the rounded subtotal: 100.00 at 0.10
    // gives 10.00 and 110.00.
    if (pta || (eur && T > Importe())) {
        j.linea(blancos(11) + "Sub   Total        :" + derecha(mascara(T, m), 21));
        j.linea(blancos(11) + izquierda(impuesto, 13) + " ("
            + derecha(FormatoMascara(f * 100, QStringLiteral("0.00")), 5)
            + "%)  :" + derecha(mascara(PorFactor(T, f, pta ? 0 : 2), m), 21));
        j.linea(blancos(11) + negrilla + " Pts  " + izquierda(impuesto, 13)
            + " Incl.  :" + derecha(mascara(PorFactor(T, f + 1, pta ? 0 : 2), m), 21));
    }
    j.linea().linea();
    return {};
}

} // namespace

// Stores the pending slot first, then prints the payments, or the totals block when the first slot
// is empty. It resets and refills `nSumaPagos`, so EscribePieAntiguo has to come after it. On a
// failure the lines already written stay in the job.
Status EscribePagosAntiguo(PreticketAntiguo &p)
{
    const QSqlRecord &f = p.primera();
    p.nSumaPagos = Importe();
    p.nFormaPagoPendiente = 0;

    // The pending slot, on its own after the numbering: the last terminal to write wins.
    if (p.llamador == Llamador::Ventas) {
        int formaPago = 0;
        // An all-inclusive room is stored with method 0, without looking up the department's cash
        // method, so a failing lookup cannot stop that bill.
        if (terminal::cHabitacionAllInc != QLatin1String("S")) {
            auto efectivo = data::FormaPagoEfectivo(p.venta.codDpto);
            if (!efectivo.ok())
                return Status::failureOf(efectivo);
            formaPago = *efectivo;
        }
        if (const Status st = GuardaPagoPendiente(p, formaPago); !st.ok())
            return st;
        // Reached only once the slot is stored, so the tables are not refreshed after a failed
        // write.
        if (p.refrescaMesas)
            p.refrescaMesas();
    } else if (terminal::activo(terminal::Param.lInviCoste) && p.nTipoPago == data::Invitacion) {
        if (const Status st = GuardaPagoPendiente(p, p.nFormaPago); !st.ok())
            return st;
    }

    // The slots as read at the start of the bill, not as just stored.
    auto slot0 = LeeSlotPago(f, 0);
    if (!slot0.ok())
        return Status::failureOf(slot0);
    // The first slot alone decides whether there is a payment; amounts in later slots are not
    // looked at when it is zero.
    if (slot0->importe.isZero()) {
        return sinPago(p, Perfil.cImpNegrillaON.toLatin1());
    }

    auto s33 = TrabajoTexto::size(33);
    if (!s33.ok())
        return Status::failureOf(s33);
    PagosAntiguo pagos(p, *s33);
    for (int i = 0; i < kSlotsPago; ++i) {
        auto s = LeeSlotPago(f, i);
        if (!s.ok())
            return Status::failureOf(s);
        // Slots are taken as filled from the front: with 50, 0 and 20 only the 50 is printed and
        // added.
        if (s->importe.isZero())
            break;
        if (const Status st = TomaSlotPago(p, i, *s); !st.ok())
            return st;
        pagos.slot(i, *s);
    }
    p.trabajo.linea().linea();
    return {};
}

namespace {

// One edge of the signature box, 27 columns with its corners. The corner bytes go into the job as
// they are, without `j.oem`.
QByteArray cajaAntiguo(char abre, char cierra)
{
    return blancos(11) + abre + raya(25) + cierra;
}

// The amount paid in the other currency, where the table of cases prints it.
void otraMoneda(PreticketAntiguo &p)
{
    // Without a positive rate nothing is written, not even the blank lines the cases below would
    // leave.
    if (terminal::nCambioEuro <= 0)
        return;
    TrabajoTexto &j = p.trabajo;
    const bool incluido = p.nFactorIva > 1;
    const int n = incluido ? 22 : 20, w = incluido ? 20 : 15;
    const bool pta = pesetas(), eur = euros();
    const bool huesped = !p.cNombreHuesped.isEmpty();
    const bool muestraPta = terminal::activo(terminal::Param.lMuestraPta);
    // A peseta bill shows euros whatever the argument says; the flag only governs pesetas on a
    // euro bill.
    const auto equivalente = [&](bool pesetasMostradas) {
        if (pta)
            j.linea(blancos(n) + "Euros     : "
                + derecha(mascara(EnEuros(p.nSumaPagos, terminal::nCambioEuro), "0.00"), w));
        else if (eur && pesetasMostradas)
            j.linea(blancos(n) + "Ptas      : "
                + derecha(mascara(EnPesetas(p.nSumaPagos, terminal::nCambioEuro), "#,0"), w));
    };
    if (p.lImprimeNif) {
        // A copy with tax number carries no equivalent; at most a blank line takes its place, and
        // only when prices come without VAT.
        if (p.copia) {
            if (!incluido && (huesped || pta || eur))
                j.linea();
            return;
        }
        // With included VAT and a named guest the pesetas are shown even if `lMuestraPta` is off.
        equivalente(incluido && huesped ? true : muestraPta);
        return;
    }
    if (incluido && eur && p.copia) {
        j.linea();
        return;
    }
    equivalente(muestraPta);
}

} // namespace

Status EscribePieAntiguo(PreticketAntiguo &p)
{
    TrabajoTexto &j = p.trabajo;
    const QSqlRecord &f = p.primera();
    auto tips = Importe::fromVariant(f.value(QStringLiteral("Tips")), Importe());
    if (!tips.ok())
        return Status::failureOf(tips);
    if (*tips > Importe()) {
        j.linea();
        j.linea(blancos(11) + "Otros Servicios   : " + derecha(mascara(*tips, "0.00"), 21));
        j.linea();
    }
    otraMoneda(p);
    j.linea();

    if (terminal::activo(terminal::Param.lYevro)) {
        // `value(i)` gives an empty text past the end of the list, so a block with fewer parts
        // prints blanks. The right block has a fourth part, set beside the tax number below.
        const QStringList izq = terminal::Param.cBloqueClienteIzq.split(u'|');
        const QStringList der = terminal::Param.cBloqueClienteDer.split(u'|');
        j.linea(raya(52));
        for (int i = 0; i < 3; ++i)
            j.linea(blancos(6) + campo(izq.value(i), "I", 16) + blancos(6)
                + TrabajoTexto::textoCargado(der.value(i)));
        j.linea(blancos(6) + "CIF " + TrabajoTexto::textoCargado(terminal::cNIF) + blancos(8)
            + TrabajoTexto::textoCargado(der.value(3)));
        j.linea(raya(52));
    }

    auto t = tamanos();
    if (!t.ok())
        return Status::failureOf(t);
    if (terminal::activo(terminal::Param.lAlemán))
        j.linea(blancos(11) + t->grande + j.oem(QStringLiteral("    DANKE FÜR IHREN BESUCH")));

    if (terminal::activo(terminal::Param.lFirma)) {
        j.linea(blancos(11) + t->normal);
        if (terminal::activo(terminal::Param.PreFactura) || !p.cNombreHuesped.isEmpty()) {
            j.linea(cajaAntiguo(char(0xDA), char(0xBF)));
            j.linea();
            // The empty text still makes a line, which keeps the box at four inner lines with or
            // without the room field.
            j.linea(terminal::activo(terminal::Param.lYevro) ? blancos(40) + "Hab:_____"
                                                             : QByteArray());
            j.linea().linea();
            j.linea(cajaAntiguo(char(0xC0), char(0xD9)));
        }
        j.linea();
    }

    const bool l5000 = terminal::activo(terminal::Param.l5000);
    // The feed runs for a printer without page length, or under `l5000` outside a close; the cut
    // is left out whenever `l5000` is on. With 66 lines and `l5000` on in a sale, four lines are
    // fed and nothing is cut.
    if (Perfil.nImpLineas == 0 || (l5000 && !p.staging)) {
        j.linea().linea().linea().linea();
        if (!l5000)
            j.linea(Perfil.cImpCorte.toLatin1());
    }
    return {};
}

// The parameter is compared as text because it has three cases. "0" goes by page length alone (66
// gives Paginado), "1" also needs to be outside a close to send whole, and another value ignores
// the length: not staging with 66 lines gives Entero.
EnvioAntiguo ModoEnvioAntiguo(const QString &l5000, bool staging, int nImpLineas)
{
    bool entero;
    if (l5000 == QLatin1String("0"))
        entero = nImpLineas <= 0;
    else if (l5000 == QLatin1String("1"))
        entero = !staging && nImpLineas <= 0;
    else
        entero = !staging;
    return entero ? EnvioAntiguo::Entero : EnvioAntiguo::Paginado;
}

// Fails only when the print file cannot be written. A send that is given up still returns success,
// so the caller cannot tell from the status whether paper came out.
Status EnviaPreticketAntiguo(PreticketAntiguo &p)
{
    auto escrito = p.trabajo.escribe();
    if (!escrito.ok())
        return Status::failureOf(escrito);
    const QString ruta = *escrito;
    if (terminal::Param.lTest == QLatin1String("1")) {
        // The editor gets a copy: the send deletes the print file at once.
        const QString copia = CopiaPreticketParaProgramas(p.trabajo.bytes());
        if (!copia.isEmpty())
            AbreEnEditor(copia);
    }

    // The whole send ignores the no-print toggle; the paged one sends nothing and asks nothing.
    const bool entero = ModoEnvioAntiguo(terminal::Param.l5000, p.staging, Perfil.nImpLineas)
        == EnvioAntiguo::Entero;
    if (entero || !p.venta.noImpresion)
        printing::ReintentaImpresion(
            [&] {
                // Worked out on each attempt; a profile with 0 copies prints one. The file at
                // `ruta` has to survive all attempts, which is why it is removed only after the
                // retries end.
                p.nCopiasPreticket = Perfil.nImpCopias == 0 ? 1 : Perfil.nImpCopias;
                return entero
                    ? EnviaFicheroImpresora(p.cDispositivoPreticket, QStringLiteral("Orbanza"),
                        ruta, p.nCopiasPreticket)
                    : EnviaFicheroPaginado(p.cDispositivoPreticket, ruta, p.nCopiasPreticket);
            },
            QStringLiteral("Error de impresión"));
    // Not sent (the toggle, a refused retry): nothing is left behind.
    QFile::remove(ruta);
    return {};
}

} // namespace kuz::printing::bill
