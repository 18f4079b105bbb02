// The paid ticket's closing texts: notes, donation, change, thanks, boxes, footer and cut.
#include "common/Avisos.h"
#include "common/Numeros.h"
#include "data/lookups/Catalogo.h"
#include "data/lookups/FormasPago.h"
#include "hotel/CacheHabitaciones.h"
#include "platform/core/Clock.h"
#include "printing/FicheroPie.h"
#include "printing/PerfilImpresora.h"
#include "printing/ticket/PiezasTicket.h"
#include "printing/ticket/SeccionesTicketFinal.h"
#include "printing/ticket/TextoTicketFinal.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QFile>
#include <QFileInfo>

namespace kuz::printing::ticket {

using platform::Importe;
using platform::Result;
using platform::Status;
using namespace texto;

namespace {

// The width counts the bars between the corners, so 50 makes a box edge of 52 characters. The
// lines inside have no side borders.
QByteArray cajaArriba(int ancho)
{
    return char(0xDA) + raya(ancho) + char(0xBF);
}
QByteArray cajaAbajo(int ancho)
{
    return char(0xC0) + raya(ancho) + char(0xD9);
}

} // namespace

// Appends the closing sections to the ticket's job in printing order. An amount or lookup that
// fails gives an error, a missing footer file gives false, and true means the text is complete. On
// either early exit the text already added stays in the job without its paper end, so the caller
// must not take it as finished. `t.pagado` and `t.nFormaPago` have to be filled in before the
// call.
Result<bool> EscribePieTicketFinal(TicketFinal &t)
{
    TrabajoTexto &j = t.trabajo;
    const QSqlRecord &f = t.primera();
    const LlamadaTicketFinal &l = t.llamada;
    const auto importe = [&](const char *columna) {
        return Importe::fromVariant(f.value(QLatin1String(columna)), Importe());
    };

    const double dto = f.value(QStringLiteral("Dto")).toDouble();
    if (dto > 0) {
        // With promotion offers on, the label is fixed to language 2, whatever language the
        // terminal is using.
        const int idioma
            = terminal::Param.lActivadoOfertasPromocion != 0 ? 2 : terminal::lIdiomaActual;
        j.linea();
        j.linea(blancos(11) + T(QStringLiteral("         Descuento :"), idioma)
            + R(Fmt(dto, "0.00"), 21) + "%");
        j.linea();
    }

    auto tips = importe("Tips");
    if (!tips.ok())
        return Result<bool>::failureOf(tips);
    if (!tips->isZero()) {
        j.linea();
        j.linea(blancos(5) + t.s1 + T("Otros Servicios: ") + R(Fmt(*tips), 21));
        j.linea();
    }

    auto donativo = importe("Donativo");
    if (!donativo.ok())
        return Result<bool>::failureOf(donativo);
    if (terminal::activo(terminal::Param.lDonativo) && !donativo->isZero()) {
        // The total is the donation and every slot printed above.
        j.linea(t.s1 + blancos(2) + A(terminal::cTextoDonativo) + ": " + A(Fmt(*donativo)));
        j.linea(t.s1 + raya());
        // With 30.00 paid in the slots and a donation of 2.00, this shows 32.00.
        j.linea(
            t.s1 + blancos(25) + "Importe TOTAL: " + R(t.s33 + A(Fmt(*donativo + t.pagado)), 9));
        j.linea(t.s1 + raya());
    }

    // Cash received and change come from the call, not from the document's row, and show only
    // while a close prints; a received amount of zero hides the line.
    if (terminal::activo(terminal::Param.lTextoDevolucion) && terminal::lLeeDeTemporal
        && !l.lRecibido.isZero()) {
        j.linea(t.s1 + blancos(5) + "Recibido: " + A(common::ImporteLlano(l.lRecibido)) + blancos(3)
            + TrabajoTexto::textoCargado(QStringLiteral("Devolución: "))
            + A(common::ImporteLlano(l.lCambio)));
        j.linea();
    }
    j.linea();

    if (terminal::activo(terminal::Param.lTicketconTips))
        j.linea(t.s1 + blancos(30) + "Propina/Tips:_____").linea().linea();

    // The value 2 prints the Catalan thanks alone. Any other prints the Spanish one, and the
    // German line follows only if its setting is on and the value is not 0.
    if (terminal::Param.lGracias == u"2") {
        j.linea(t.s33 + T("    GRÀCIES PER LA SEVA VISITA"));
    } else {
        j.linea(t.s33 + T("    GRACIAS POR SU VISITA"));
        if (terminal::Param.lGracias != u"0" && terminal::activo(terminal::Param.lAlemán))
            j.linea(t.s33 + j.oem(QStringLiteral("    DANKE FÜR IHREN BESUCH")));
    }

    // Either source of a guest name is enough, the one held by the ticket or the one in the row.
    EscribeFirmaHuesped(
        j, t.s1, !t.cNombreHuesped.isEmpty() || !S(f.value(QStringLiteral("Nom0"))).isEmpty());

    auto promocion = importe("ImporteAbononadoPromocion");
    if (!promocion.ok())
        return Result<bool>::failureOf(promocion);
    if (common::ConvierteNumero(terminal::Param.lTarjetaAbonado) != 0 && !promocion->isZero()) {
        auto saldo = data::SaldoAbonado(l.nTarjetaAbonado);
        if (!saldo.ok())
            return Result<bool>::failureOf(saldo);
        // Three months from the day of printing, not from the document's date, so a later print
        // shows a later date. A day the target month lacks becomes its last one: 30 November gives
        // the end of February.
        const QDate caducidad = platform::Clock::now().date().addMonths(3);
        j.linea(cajaArriba(50));
        j.linea(A(QStringLiteral(" Esta compra le ha generado la cantida de ")
            + common::ImporteLlano(*promocion) + QStringLiteral(" euros")));
        j.linea();
        j.linea(A(QStringLiteral(" Su saldo actual acumulado es de  ")
            + common::ImporteLlano(*saldo) + QStringLiteral(" euros, ")));
        j.linea(A(QStringLiteral(" dispone hasta el ")
            + caducidad.toString(QStringLiteral("dd/MM/yyyy"))
            + QStringLiteral(" fecha de caducidad.")));
        j.linea(cajaAbajo(50));
    }

    // The box prints whatever the balance, zero included; only a failed lookup stops it.
    if (terminal::Param.lImprimeSaldoFianzaTicket != 0) {
        auto fianza = hotel::SaldoFianzaHabitacion(S(f.value(QStringLiteral("Habitacion"))));
        if (!fianza.ok())
            return Result<bool>::failureOf(fianza);
        j.linea(cajaArriba(50));
        j.linea(A(QStringLiteral("Saldo disponible actual Fianza: ") + common::ImporteLlano(*fianza)
            + QStringLiteral(" euros")));
        j.linea(cajaAbajo(50));
    }

    auto conPie = data::FormaPagoImprimePie(t.nFormaPago, l.nDpto);
    if (!conPie.ok())
        return Result<bool>::failureOf(conPie);
    if (*conPie) {
        const auto lineas = LeeFicheroPie(terminal::Param.lRutaFicheroPie);
        // The person has been warned here, so the result is false and not an error, which keeps
        // the caller from having a second message to show.
        if (!lineas) {
            AvisoSinFicheroPie();
            return false;
        }
        // The footer lines go out as the bytes read from the file, with no text conversion here,
        // so the file has to suit the printer's code page.
        for (const QByteArray &linea : *lineas)
            j.linea(t.s1 + linea);
    }

    // Must stay last: it ends the paper, and text added after it would fall outside this ticket.
    EscribeFinPapel(j);
    return true;
}

} // namespace kuz::printing::ticket
