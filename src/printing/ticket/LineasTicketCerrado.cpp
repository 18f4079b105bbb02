/*
 * Turns the grouped rows of a closed document into printed rows, side lines and sums, in one pass.
 * Each row is priced, added to the net sum, given its amount after discounts, laid out as text and
 * added to the gross sum. The shares of a percentage discount are worked out for the whole
 * document before the pass, which then picks them up by row position. A failing lookup or amount
 * ends the work with its error, so no partial list comes back. Hiding a row at the layout step
 * does not take it out of the sums.
 */
#include "printing/ticket/LineasTicketCerrado.h"

#include "common/Texto.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "printing/TrabajoTexto.h"
#include "printing/bill/CalculosPago.h"
#include "printing/ticket/DocumentoCerrado.h"
#include "printing/ticket/TextoTicketFinal.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

#include <cmath>

namespace kuz::printing::ticket {

using platform::Importe;
using platform::Result;
using R = Result<ListaLineasTicket>;

using texto::Fmt;
using texto::TQ;

namespace {

// The line's amount after the club discount: its food share less the charge's food
// percentage and its drink share less the drink percentage; 0 when no share applies.
Result<Importe> importeClub(Importe bruto, int cat, int cod, const ReglasLineas &r, bool incluido)
{
    // The discount is worked on the net amount and the VAT put back at the end. For example, 11.00
    // at factor 1.10 is 10.00 net; with shares 0.75 food and 0.25 drink, and 20 percent off food
    // only, 1.50 comes off 7.50, and the 8.50 left returns as 9.35.
    const Importe b = incluido ? bill::EntreFactor(bruto, r.nValorIva) : bruto.redondea(2);
    auto comida = data::FraccionComida(cat, cod);
    if (!comida.ok())
        return Result<Importe>::failureOf(comida);
    auto bebida = data::FraccionBebida(cat, cod);
    if (!bebida.ok())
        return Result<Importe>::failureOf(bebida);
    const Importe fc = b.multiplica(*comida, 2);
    const Importe fb = b.multiplica(*bebida, 2);
    // A zero result tells the caller there is no club amount, and the line then prints its gross.
    if (fc.isZero() && fb.isZero())
        return Importe();
    Importe neto = b;
    if (r.lComida > Importe())
        neto -= bill::ImporteDescuento(fc, r.lComida.toDouble());
    if (r.lBebida > Importe())
        neto -= bill::ImporteDescuento(fb, r.lBebida.toDouble());
    return incluido ? bill::PorFactor(neto, r.nValorIva) : neto;
}

} // namespace

R ListaLineas(const platform::Rows &lineas, const ReglasLineas &r)
{
    ListaLineasTicket out;
    const bool incluido = r.nValorIva > 1;
    const bool inviCoste = terminal::activo(terminal::Param.lInviCoste);
    const bool porOrden = terminal::Param.lPonOrdenPlatosxArticulo != 0;
    const bool botonInvi = terminal::activo(terminal::Param.lBotonInvi);
    const bool sinPrecio0 = terminal::Param.lNoImprimirPrecio0 == u"1";
    // Under a percentage, each line's amount after its share of the discount taken once off
    // the lines, as the charge did.
    std::vector<Importe> descontadas;
    // The loop reads these shares by index, so they must keep the order of the rows, one for each.
    if (r.nDto > 0) {
        auto reparto = RepartoDescuentoDocumento(lineas, r.nDto, QStringLiteral("SumaDeUnidades"));
        if (!reparto.ok())
            return R::failureOf(reparto);
        descontadas = reparto->lineas;
    }
    int nOrdenActual = 0;
    size_t indice = 0;
    // The lines as their charge stored them, where it stored every one.
    bool guardadas = !lineas.isEmpty() && (r.nDto > 0 || !r.nDtoClub.isZero());
    Importe sumaGuardada;
    for (const QSqlRecord &l : lineas) {
        // Taken and counted before any skip below; moving the increment after the `continue` would
        // give later rows their neighbour's share.
        const Importe descontada = descontadas.empty() ? Importe() : descontadas[indice];
        ++indice;
        const int cat = l.value(QStringLiteral("Categoria")).toInt();
        const int cod = l.value(QStringLiteral("Codigo")).toInt();
        QString descripcion;
        // Only a null description is looked up in the catalogue; an empty one is kept as stored.
        if (l.value(QStringLiteral("Desc")).isNull()) {
            auto d = data::DescripcionProducto(cat, cod);
            if (!d.ok())
                return R::failureOf(d);
            descripcion = *d;
        } else {
            descripcion = l.value(QStringLiteral("Desc")).toString();
        }
        const QString cDescripcion
            = common::AjustaCampo(descripcion, QStringLiteral("I"), 25, u' ');

        // Both fields depend on the rules alone, so each row sets the same values; without rows,
        // `nFormaPago` stays empty.
        if (inviCoste) {
            out.nFormaPago = r.fp0;
            auto tipo = data::TipoFormaPago(r.fp0, r.nDpto);
            if (!tipo.ok())
                return R::failureOf(tipo);
            out.nTipoPrimerPago = *tipo;
        }
        const int orden = l.value(QStringLiteral("Orden")).toInt();
        // A heading goes in wherever the order number changes, starting from 0: orders 0, 0, 1, 1,
        // 2 get headings before the third and fifth rows. Rows of one order must therefore come
        // together, or its heading repeats.
        if (porOrden && orden != nOrdenActual)
            out.lineas.push_back(
                { QStringLiteral("*******  Orden:") + QString::number(orden), {}, {}, {}, {} });
        if (porOrden)
            nOrdenActual = orden;

        const QVariant importeFila = l.value(QStringLiteral("Importe"));
        // A row without an amount is left out of the sums and does not clear `guardadas`, but its
        // order heading is already in the list.
        if (importeFila.isNull() && terminal::Param.lTIncluido != u"1")
            continue;
        auto precio = Importe::fromVariant(importeFila, Importe());
        if (!precio.ok())
            return R::failureOf(precio);
        const double q = l.value(QStringLiteral("SumaDeUnidades")).toDouble();
        const Importe bruto = precio->multiplica(q);
        const bool invitacion = inviCoste && out.nTipoPrimerPago == data::Invitacion;
        const bool aCoste = invitacion && r.lLeeDeTemporal;

        // Net sum.
        Importe nCoste;
        // The cost is looked up only where the net sum or the printed line uses it: with VAT
        // included and no close, an invitation is summed from its sale price.
        if (invitacion && (aCoste || !incluido)) {
            auto coste = data::CosteCopaProducto(cat, cod);
            if (!coste.ok())
                return R::failureOf(coste);
            nCoste = *coste;
        }
        if (incluido) {
            if (aCoste) {
                // A free-price product with no cost on record counts at its sale price, unless
                // invitations go without VAT.
                if (!terminal::activo(terminal::Param.lInvitacionSinIva) && nCoste.isZero()) {
                    auto libre = data::EsPrecioLibre(cat, cod);
                    if (!libre.ok())
                        return R::failureOf(libre);
                    if (*libre)
                        nCoste = *precio;
                }
                // The cost goes into the net sum as it is, not divided by the VAT factor: cost
                // 1.50 for 2 units adds 3.00.
                out.nBaseLineas += nCoste.multiplica(q, 2);
            } else {
                out.nBaseLineas += bill::EntreFactor(bruto, r.nValorIva);
            }
        } else if (invitacion) {
            if (nCoste.isZero()) {
                nCoste = *precio;
                out.nBaseLineas += bruto; // the sale amount, as it stands
            } else {
                out.nBaseLineas += nCoste.multiplica(q, 2);
            }
        } else {
            out.nBaseLineas += bruto.redondea(2);
        }

        // The line's amount after the document's discounts.
        Importe nImporteLineaDto;
        const bool noAplicaDto = l.value(QStringLiteral("NoAplicaDto")).toInt() != 0;
        auto guardado = CobradoLineaDocumento(l);
        if (!guardado.ok())
            return R::failureOf(guardado);
        // A line printed at cost ignores its stored amount, which also rules out using the stored
        // sum for the ticket.
        const bool cobrado = !aCoste && guardado->has_value();
        if (!cobrado)
            guardadas = false;
        // The first source that applies wins: the stored amount, the share of the document's
        // discount, the plain percentage, then the club discount. If none does, the amount stays
        // zero, which the layout below reads as no discount.
        if (cobrado) {
            nImporteLineaDto = **guardado;
            sumaGuardada += nImporteLineaDto;
        } else if (!descontadas.empty() && !aCoste) {
            nImporteLineaDto = descontada;
            out.nTotalDescontado = out.nTotalDescontado.value_or(Importe()) + descontada;
        } else if (r.nDto > 0) {
            // Taken off the net amount, then back to the printed price.
            const Importe n = incluido ? bill::EntreFactor(bruto, r.nValorIva) : bruto.redondea(2);
            // For example, 11.00 at factor 1.10 with 10 percent off is 10.00 net, less 1.00, and
            // 9.00 goes back to 9.90.
            const Importe d = bill::ImporteDescuento(n, r.nDto);
            nImporteLineaDto = incluido ? bill::PorFactor(n - d, r.nValorIva) : n - d;
        } else if (!r.nDtoClub.isZero() && !noAplicaDto
            && (r.lComida > Importe() || r.lBebida > Importe())) {
            auto club = importeClub(bruto, cat, cod, r, incluido);
            if (!club.ok())
                return R::failureOf(club);
            nImporteLineaDto = *club;
        }

        // The printed line.
        const bool entera = q == std::trunc(q);
        const QString unidades
            = FormatoMascara(q, entera ? QStringLiteral("#0") : QStringLiteral("0.00"));
        const QString tipoCargo = l.value(QStringLiteral("TipoCargo")).toString().trimmed();
        const auto linea = [&](bool entera25, const QString &p, const QString &i) {
            out.lineas.push_back(
                { {}, unidades, entera25 ? cDescripcion : cDescripcion.left(20), p, i });
        };
        const QString invitacionTexto = QStringLiteral("INVITACION");
        // This branch is empty on purpose of the chain: with the setting on, no line or side line
        // is added, yet the gross sum below still runs.
        if (terminal::activo(terminal::Param.lImpH5000)) {
        } else if (aCoste) {
            linea(true, Fmt(nCoste), Fmt(nCoste.multiplica(q, 2)));
        } else if (lineas.size() == 1) {
            // The only line of a ticket prints even at price zero or when its product is marked
            // not to print; with no units it needs a zero total on screen and no close.
            if (q != 0 || (!r.lLeeDeTemporal && r.totalMostrado.isZero()))
                linea(true, Fmt(*precio),
                    Fmt(nImporteLineaDto.isZero() ? bruto.redondea(2) : nImporteLineaDto));
        } else if (q != 0 && !(sinPrecio0 && precio->isZero())) {
            if (tipoCargo == u"I" && botonInvi) {
                linea(true, Fmt(*precio), invitacionTexto);
            } else if (!noAplicaDto && !nImporteLineaDto.isZero()) {
                linea(false, Fmt(*precio), Fmt(nImporteLineaDto));
            } else {
                // The product's mark is asked only for lines printed at their gross; a discounted
                // line prints without looking at it.
                auto noImprimir = data::ProductoNoImprimir(cat, cod);
                if (!noImprimir.ok())
                    return R::failureOf(noImprimir);
                if (!*noImprimir)
                    linea(false, Fmt(*precio), Fmt(bruto.redondea(2)));
            }
        } else if (q != 0) {
            // Only lines hidden for their zero price get here, and of those just the invited ones
            // print, with the price column empty.
            if (tipoCargo == u"I" && botonInvi)
                linea(true, QString(), invitacionTexto);
        } else if (r.totalMostrado.isZero()) {
            out.aparte << common::AjustaTexto(unidades, QStringLiteral("D"), 4, QStringLiteral(" "))
                    + QStringLiteral(" ") + cDescripcion + QStringLiteral("  ")
                    + common::AjustaTexto(Fmt(*precio), QStringLiteral("D"), 6, QStringLiteral(" "))
                    + QStringLiteral(" ")
                    + common::AjustaTexto(
                        Fmt(bruto.redondea(2)), QStringLiteral("D"), 7, QStringLiteral(" "));
        }

        // Gross sum.
        out.nTotal = (out.nTotal + (aCoste ? nCoste.multiplica(q) : bruto)).redondea(2);
    }
    // One line without a usable stored amount clears the flag, so this sum stands only when it
    // covers every line that was priced.
    if (guardadas) {
        out.nTotalDescontado = sumaGuardada;
        out.cobradoGuardado = true;
    }
    return out;
}

} // namespace kuz::printing::ticket
