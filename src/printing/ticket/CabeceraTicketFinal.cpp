// The paid ticket's start: the document's values, the header and the item lines.
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Personal.h"
#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "printing/CabeceraTicket.h"
#include "printing/PerfilImpresora.h"
#include "printing/ticket/PiezasTicket.h"
#include "printing/ticket/SeccionesTicketFinal.h"
#include "printing/ticket/TextoTicketFinal.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

namespace kuz::printing::ticket {

using platform::Importe;
using platform::Result;
using platform::Status;
using namespace texto;

namespace {

// An item line adds up to 3 + 1 + 32 + 2 + 6 + 1 + 7 = 52 columns while its values fit their
// fields; a change here has to be matched in the column heading.
constexpr int kDescripcion = 32;

// The text that follows the document number: empty when EtiquetaModo has no label for the mode,
// otherwise the label and the original number in nine columns.
QString sufijoModo(const TicketFinal &t)
{
    const LlamadaTicketFinal &l = t.llamada;
    // Only a document without a ticket number counts as a delivery note here, and only while
    // PreFactura is on.
    const bool albaran = l.numTicket == 0 && terminal::activo(terminal::Param.PreFactura);
    const QString etiqueta = EtiquetaModo(l.cModo, albaran, QStringLiteral("Ticket"));
    if (etiqueta.isEmpty())
        return {};
    return TQ(QStringLiteral("   ") + etiqueta) + RT(QString::number(l.numOriginal), 9);
}

} // namespace

// Has to run before the two functions below, which use the VAT value, the payment type, the size
// codes and the job set here. The first failed lookup returns at once and leaves `t` partly
// filled.
Status IniciaTicketFinal(TicketFinal &t)
{
    auto iva = data::DevuelveIva(t.llamada.nDpto, false);
    if (!iva.ok())
        return Status::failureOf(iva);
    t.nValorIva = *iva;
    // The VAT value is used as a divisor: 1.10 means that prices carry the tax, so 11.00 gives a
    // net 10.00. Below 1 the prices are taken as net and never divided.
    t.incluido = t.nValorIva >= 1;
    const QSqlRecord &f = t.primera();
    auto club = Importe::fromVariant(f.value(QStringLiteral("DtoClub")), Importe());
    if (!club.ok())
        return Status::failureOf(club);
    t.nDtoClub = *club;
    t.nDto = f.value(QStringLiteral("Dto")).toDouble();
    auto tipo = data::TipoFormaPago(f.value(QStringLiteral("Fp0")).toInt(), t.llamada.nDpto);
    if (!tipo.ok())
        return Status::failureOf(tipo);
    t.tipoPrimerPago = *tipo;
    // Needs both the setting and a first payment of the invitation type, so tipoPrimerPago must be
    // known by now.
    t.invitacionCoste
        = terminal::activo(terminal::Param.lInviCoste) && t.tipoPrimerPago == data::Invitacion;
    auto s1 = TrabajoTexto::size(1);
    if (!s1.ok())
        return Status::failureOf(s1);
    auto s33 = TrabajoTexto::size(33);
    if (!s33.ok())
        return Status::failureOf(s33);
    t.s1 = *s1;
    t.s33 = *s33;
    // Replaces whatever job `t` held, so it must come before the first line is written.
    t.trabajo = TrabajoTexto(CodigoPaginaCargada());
    return {};
}

Status EscribeCabeceraTicketFinal(TicketFinal &t)
{
    TrabajoTexto &j = t.trabajo;
    const QSqlRecord &f = t.primera();
    LlamadaTicketFinal &l = t.llamada;

    const int cliente = f.value(QStringLiteral("Fk_IdCliente")).toInt();
    // The flag is only raised, never lowered, so one set by the caller stays. It is settled before
    // the opening is written because the opening receives it.
    if (cliente != 0)
        l.TieneDatosCliente = true;
    if (const Status st = EscribeAperturaTicket(j, l.nDpto, true, l.TieneDatosCliente, cliente);
        !st.ok())
        return st;

    const QString sufijo = sufijoModo(t);
    const QByteArray numero = R(QString::number(l.numDocumento), 9) + blancos(3);
    // The delivery note heading needs both PreFactura and a nonzero numAlbaran; otherwise
    // lLeeDeTemporal picks between invoice and ticket. All three print numDocumento.
    if (!terminal::activo(terminal::Param.PreFactura) || l.numAlbaran == 0) {
        if (terminal::lLeeDeTemporal)
            j.linea(T("Factura   : ") + numero + A(sufijo));
        else
            j.linea(T("Ticket    : ") + numero + T(sufijo));
    } else {
        j.linea("Albaran   : " + numero + A(sufijo));
    }

    j.linea(T("Mesa      : ") + R(S(f.value(QStringLiteral("Mesa"))), 4) + blancos(9)
        + A(FechaColumna(f.value(QStringLiteral("Fecha")))) + " / "
        + A(HoraColumna(f.value(QStringLiteral("HoraCierreTicket")))));

    const QVariant camarero = f.value(QStringLiteral("Camarero"));
    QByteArray quien;
    // A name gets eight columns and a code four, so what follows on the line shifts with the
    // setting.
    if (terminal::activo(terminal::Param.lImprimeNomCamareroTicket)) {
        auto nombre = data::NombreCamarero(camarero, l.nDpto);
        if (!nombre.ok())
            return Status::failureOf(nombre);
        quien = R(*nombre, 8);
    } else {
        quien = R(S(camarero), 4);
    }
    j.linea(
        T("Camarero  : ") + quien + "      Pax: " + R(S(f.value(QStringLiteral("Comensales"))), 4));

    // Without a room the guest's name is left as it was. The field that holds it depends on the
    // hotel connection in use.
    if (!S(f.value(QStringLiteral("Habitacion"))).isEmpty())
        t.cNombreHuesped
            = S(f.value(terminal::RutasHotelEnCurso().conexionFrontSQL ? QStringLiteral("Nom0")
                                                                       : QStringLiteral("Nombre")));

    // Up to four room lines, from Hab0/Nom0 to Hab3/Nom3. A blank name skips just its own pair, so
    // a gap does not hide the later ones; an invitation prints none.
    if (t.tipoPrimerPago != data::Invitacion) {
        for (int i = 0; i < 4; ++i) {
            const QString n = QString::number(i);
            const QString nombre = S(f.value(QStringLiteral("Nom") + n));
            if (nombre.trimmed().isEmpty())
                continue;
            // The size codes stay outside oem(), which converts only the text, and s1 closes the
            // line so that the next one does not inherit s33.
            j.linea(j.texto(TQ(QStringLiteral("Habitación  : "))) + t.s33
                + j.oem(S(f.value(QStringLiteral("Hab") + n)) + QStringLiteral(" - ") + nombre)
                + t.s1);
        }
    }

    j.linea(raya());
    j.linea(j.oem(TQ(QStringLiteral("Uni Descripción                ")) + QString(10, u' ')
        + TQ(QStringLiteral("P/U    Sub."))));
    j.linea(raya());
    return {};
}

// Writes one line per row where it applies and adds every row to the totals, printed or not. The
// totals grow with +=, so a second call on the same `t` would count the rows twice.
Status EscribeLineasTicketFinal(TicketFinal &t)
{
    TrabajoTexto &j = t.trabajo;
    const double v = t.nValorIva;
    const bool sinIva = terminal::activo(terminal::Param.lInvitacionSinIva);
    const bool inv = t.invitacionCoste;
    // The document's department's currency, not the screen's.
    auto moneda = data::MonedaDpto(t.llamada.nDpto);
    if (!moneda.ok())
        return Status::failureOf(moneda);
    // A currency that is neither of these two prints no item lines, but the rows still reach the
    // totals.
    const bool pta = *moneda == u"PTA";
    const bool eur = *moneda == u"EUR";
    // The first row's units choose the format of every line.
    const bool fraccion
        = !UnidadesEnteras(t.primera().value(QStringLiteral("Unidades")).toDouble());

    // Under a percentage each line prints its amount after its share of the discount, worked
    // out on the total as the charge did, so that the lines add up to the total.
    std::vector<Importe> descontadas;
    if (t.nDto > 0 && !inv) {
        auto reparto = RepartoDescuentoDocumento(
            t.documento.lineas, t.nDto, QStringLiteral("SumaDeUnidades"));
        if (!reparto.ok())
            return Status::failureOf(reparto);
        descontadas = reparto->lineas;
    }
    size_t i = 0;
    // Starts true only when there are rows and some discount, and any row without a stored charge
    // turns it off; true at the end means that every row had one.
    t.cobradoGuardado = !t.documento.lineas.isEmpty() && (t.nDto > 0 || !t.nDtoClub.isZero());
    for (const QSqlRecord &r : t.documento.lineas) {
        const double u = r.value(QStringLiteral("SumaDeUnidades")).toDouble();
        auto precio = Importe::fromVariant(r.value(QStringLiteral("Importe")), Importe());
        if (!precio.ok())
            return Status::failureOf(precio);
        const Importe p = *precio;
        auto dtoLinea = Importe::fromVariant(r.value(QStringLiteral("DtoLinea")), Importe());
        if (!dtoLinea.ok())
            return Status::failureOf(dtoLinea);
        // The shares run parallel to the rows, so the index must advance on every row; a
        // `continue` placed above this would give later rows their neighbour's share. Without
        // shares the value stays zero.
        const Importe descontada = descontadas.empty() ? Importe() : descontadas[i++];
        auto guardado = CobradoLineaDocumento(r);
        if (!guardado.ok())
            return Status::failureOf(guardado);
        // Read as a flag and a value: an optional here leaves the compiler unsure it is set.
        const bool cobrado = !inv && guardado->has_value();
        // The first star opens the result and the second the optional inside it, so this is read
        // only when `cobrado` has confirmed a value.
        const Importe importeCobrado = cobrado ? **guardado : Importe();
        if (!cobrado)
            t.cobradoGuardado = false;
        // The amount the line stands at on the paper, printed or not.
        Importe impreso = p.multiplica(u, 2);
        const int cat = r.value(QStringLiteral("Categoria")).toInt();
        const int cod = r.value(QStringLiteral("Codigo")).toInt();
        const bool noAplicaDto = r.value(QStringLiteral("NoAplicaDto")).toInt() != 0;

        auto nombre = DescripcionLinea(r);
        if (!nombre.ok())
            return Status::failureOf(nombre);
        // Longer names are cut at 32 characters, which keeps the price and amount columns in
        // place.
        const QString desc = nombre->leftJustified(kDescripcion, u' ', true);

        // The line's amount without VAT, and the unit value of an invitation at cost.
        Importe nCoste;
        Importe neto;
        if (inv) {
            auto coste = data::CosteCopaProducto(cat, cod);
            if (!coste.ok())
                return Status::failureOf(coste);
            nCoste = *coste;
            bool libre = false;
            // A zero cost may just mean that the product has no fixed price. The row's own price
            // then stands in for the cost: 2 units at 5.00 give a net 10.00, with no VAT taken
            // off.
            if (!sinIva && nCoste.isZero()) {
                auto l = data::EsPrecioLibre(cat, cod);
                if (!l.ok())
                    return Status::failureOf(l);
                libre = *l;
            }
            if (libre) {
                nCoste = p;
                neto = p.multiplica(u, 2);
            } else if (t.incluido && !sinIva) {
                // The units are multiplied in before the division, so rounding happens once per
                // line: 3 units at a cost of 1.10 under 1.10 give 3.30 / 1.10 = 3.00.
                neto = nCoste.multiplica(u).divide(v, 2);
            } else {
                neto = nCoste.multiplica(u, 2);
            }
        } else {
            neto = t.incluido ? p.multiplica(u).divide(v, 2) : p.multiplica(u);
        }
        // Takes no account of the percentage share or the stored charge.
        t.nBaseLineas += neto;

        // The printed line.
        const auto normal = [&](const QString &cantidad, const QString &importe) {
            // The amount comes from the caller because it may be discounted while the unit price
            // stays gross: 2 units at 3.00 less 10% show 3.00 and 5.40.
            return j.oem(RT(cantidad, 3) + u' ' + desc + QStringLiteral("  ") + RT(Fmt(p), 6) + u' '
                + RT(importe, 7));
        };
        // A lambda, so that the lookup is made only in the branches that need it.
        const auto noImprimir
            = [&]() -> Result<bool> { return data::ProductoNoImprimir(cat, cod); };
        // Pesetas print without decimals: 2 units at 150 show 300. Neither discounts nor the
        // product's no-print mark are looked at in this branch.
        if (pta) {
            j.linea(j.oem(RT(Fmt(u, "#0"), 3) + u' ' + desc + QStringLiteral("  ")
                + RT(Fmt(p, "#,##0"), 6) + u' ' + RT(Fmt(p.multiplica(u, 0), "#,##0"), 7)));
        } else if (eur && fraccion) {
            if (cobrado) {
                impreso = importeCobrado;
                t.lineasCobradas = true;
            }
            auto no = noImprimir();
            if (!no.ok())
                return Status::failureOf(no);
            if (!*no)
                j.linea(normal(Fmt(u, "0.00"), Fmt(impreso)));
        } else if (eur) {
            // From here the first case that fits decides the line. The stored charge is tried
            // before the club and percentage cases because its discounts are already off, and they
            // must not be taken twice.
            const QString uds = Fmt(u, "#0");
            if (S(r.value(QStringLiteral("TipoCargo"))).trimmed() == u"I"
                && terminal::activo(terminal::Param.lBotonInvi)) {
                // The word fills the price and amount columns together: 6 + 1 + 7 = 14.
                j.linea(j.oem(RT(uds, 3) + u' ' + desc + QStringLiteral("  ")
                    + RT(QStringLiteral("INVITACION"), 14)));
            } else if (inv) {
                j.linea(j.oem(RT(uds, 4) + u' ' + desc + QStringLiteral("  ") + RT(Fmt(nCoste), 6)
                    + u' ' + RT(Fmt(nCoste.multiplica(u, 2)), 7)));
            } else if (u == 0) {
                // nothing printed
            } else if (cobrado) {
                // As its charge stored it: the ticket's discounts are off it already.
                impreso = importeCobrado;
                t.lineasCobradas = true;
                j.linea(normal(uds, Fmt(impreso)));
            } else if (!noAplicaDto && !t.nDtoClub.isZero()) {
                // DtoLinea holds the line's amount after the club discount, not the sum taken off:
                // 2 units at 3.00 with a DtoLinea of 5.50 print 5.50. With a percentage, or a zero
                // DtoLinea, the gross amount is printed.
                if (!dtoLinea->isZero() && !(t.nDto > 0)) {
                    t.clubCobrado = true;
                    t.lineasCobradas = true;
                    impreso = *dtoLinea;
                }
                j.linea(normal(uds, Fmt(impreso)));
            } else {
                auto no = noImprimir();
                if (!no.ok())
                    return Status::failureOf(no);
                // Leaves out only the printed line; the row still counts in the totals below.
                if (*no || (terminal::Param.lNoImprimirPrecio0 == u"1" && p.isZero())) {
                    // nothing printed
                } else if (!noAplicaDto && t.nDto > 0) {
                    impreso = descontada;
                    t.lineasCobradas = true;
                    j.linea(normal(uds, Fmt(descontada)));
                } else {
                    // Reached only by rows with no discount to show, so a discounted line is never
                    // enlarged.
                    auto resalta = data::ProductoResaltaTicket(cat, cod);
                    if (!resalta.ok())
                        return Status::failureOf(resalta);
                    if (!*resalta) {
                        j.linea(normal(uds, Fmt(p.multiplica(u, 2))));
                    } else {
                        // Enlarged: the size code goes before the units' three columns, so
                        // that they still show.
                        j.linea(t.s33 + normal(uds, Fmt(p.multiplica(u, 2))) + t.s1);
                    }
                }
            }
        }

        // Settled again here because some branches above print nothing or never set it. A club
        // amount survives: it is taken only without a percentage, when `descontadas` is empty.
        if (cobrado)
            impreso = importeCobrado;
        else if (!descontadas.empty() && !noAplicaDto)
            impreso = descontada;
        t.nTotalImpreso += impreso;
        if (!descontadas.empty())
            t.nTotalDescontado += descontada;
        // The gross amounts, whether the line printed or not.
        if (inv)
            t.nTotal = (t.nTotal + nCoste.multiplica(u)).redondea(2);
        else if (!noAplicaDto || t.incluido)
            t.nTotal += p.multiplica(u);
        else
            t.nTotalSinDto += p.multiplica(u);
    }
    j.linea(raya());
    return {};
}

} // namespace kuz::printing::ticket
