// The service ticket's money and closing: the VAT or service totals, the payments, the
// conversion and donation, thanks, signature, footer file and cut.
#include "common/Numeros.h"
#include "data/lookups/FormasPago.h"
#include "data/tira/Totales.h"
#include "printing/FicheroPie.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/CalculosPago.h"
#include "printing/ticket/PiezasTicket.h"
#include "printing/ticket/SeccionesTicketServicio.h"
#include "printing/ticket/TextoTicketFinal.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

namespace kuz::printing::ticket {

using platform::Importe;
using platform::Result;
using platform::Status;
using namespace texto;
using bill::AjusteCentimo;
using bill::EntreFactor;
using bill::EtiquetaImpuesto;
using bill::ImporteDescuento;
using bill::PorFactor;
using bill::TasaIva;
using bill::TotalConIva;

namespace {

Status conIva(TicketServicio &t, Importe &nImporteDto)
{
    TrabajoTexto &j = t.trabajo();
    const double v = t.d->nValorIva;
    const QByteArray b8 = blancos(8);
    const QString r1 = EtiquetaImpuesto(terminal::Param.cImpuesto, TasaIva(v, true), false);
    // Lines printed as charged have every discount off already.
    const bool club = !t.nDtoClub.isZero() && !t.lineasCobradas;
    const double nDto = t.lineasCobradas ? 0 : t.nDto;
    const auto totalInc
        = [&] { j.linea(b8 + T("Total Euros ") + L(r1, 8) + " Inc:" + R(Fmt(t.nTotal), 18)); };

    if (nDto > 0) {
        totalInc();
        const Importe base = EntreFactor(t.nTotal, v);
        j.linea(b8 + "Base Imp. :" + R(Fmt(base), 32));
        if (club) {
            t.nTotal = TotalConIva(t.nBaseLineas, t.nDtoClub, v);
            j.linea(b8 + T("Descuento :") + R(Fmt(t.nDtoClub), 32));
        } else {
            if (t.invitacionCoste) {
                t.nTotal = TotalConIva(t.nBaseLineas, ImporteDescuento(t.nBaseLineas, t.nDto), v);
            } else {
                // The total charged: the discount taken once off the rows that take discounts.
                auto reparto = RepartoDescuentoDocumento(
                    t.d->documento.filas, t.nDto, QStringLiteral("Unidades"));
                if (!reparto.ok())
                    return Status::failureOf(reparto);
                t.nTotal = reparto->total;
            }
            // The net discount is what leaves the base printed above to leave the one below.
            nImporteDto = base - t.d->documento.desglose(t.nTotal, v).base;
            j.linea(b8 + T("Descuento :") + R(Fmt(nImporteDto), 32));
        }
    }
    if (club) {
        // The club discount shows the figures before it again.
        totalInc();
        j.linea(b8 + T("Base Imp. :") + R(Fmt(EntreFactor(t.nTotal, v)), 32));
        t.nTotal = TotalConIva(t.nBaseLineas, t.nDtoClub, v);
        j.linea(b8 + "Dto Com/Beb:" + R(Fmt(t.nDtoClub), 31));
    }
    const data::BaseCuota iva = t.d->documento.desglose(t.nTotal, v);
    j.linea(b8 + T("Base Imp. :") + R(Fmt(iva.base), 32));
    j.linea(b8 + L(r1, 10) + ":" + R(Fmt(iva.cuota), 32));
    j.linea(raya());
    const QByteArray total
        = terminal::lLeeDeTemporal ? R(Fmt(t.nTotal), 18) : R(t.s33 + A(Fmt(t.nTotal)), 18);
    j.linea(b8 + T("Total Euros ") + L(r1, 8) + " Inc:" + total);
    return {};
}

// VAT added on top: the department's rate is the service charge on top of the ticket, with the
// tips and the grand total after it, in whole numbers; the VAT line always reads 0.
void servicio(TicketServicio &t, Importe &nImporteDto, Importe propina)
{
    TrabajoTexto &j = t.trabajo();
    const double v = t.d->nValorIva;
    const QByteArray b20 = blancos(20);

    // Lines printed as charged have every discount off already; else the percentage comes off
    // first and the club amount off what is left, as the charge takes them.
    if (t.nDto > 0 && !t.lineasCobradas) {
        nImporteDto = ImporteDescuento(t.nTotal, t.nDto);
        t.nTotal = (t.nTotal - nImporteDto).redondea(2);
    }
    if (!t.nDtoClub.isZero() && !t.lineasCobradas) {
        j.linea(b20 + "Dto. Club :" + R(Fmt(t.nDtoClub), 21) + " -");
        t.nTotal -= t.nDtoClub;
    }
    if (t.invitacionCoste) {
        j.linea(b20 + T("Total Eur.:") + R(Fmt(t.nTotal), 21));
        return;
    }

    const Importe cargo = t.nTotal.multiplica(v);
    const Importe total = t.nTotal.multiplica(v + 1);
    const QByteArray regla32 = b20 + raya(32);
    j.linea(b20 + T("Subtotal  :") + R(Fmt(t.nTotal, "#,0"), 20));
    j.linea(b20 + T("Descuento :") + R(Fmt(nImporteDto, "#,0"), 21));
    j.linea(b20 + L(QStringLiteral("I.V.A"), 10) + ":" + R(Fmt(Importe(), "#,0"), 21));
    j.linea(b20 + L(terminal::Param.cImpuesto, 10) + ":" + R(Fmt(cargo, "#,0"), 21));
    j.linea(regla32);
    j.linea(b20 + T("Total Euros.:") + R(Fmt(total, "#,0"), 21));
    j.linea(regla32);
    j.linea(b20 + T("Propina:") + R(t.s1 + A(Fmt(propina, "#,0")), 24));
    j.linea(b20 + raya(33));
    j.linea(b20 + t.s33 + T("TOTAL : ") + A(Fmt(propina + total, "#,0")));
    j.linea(raya(53));
    j.linea(blancos(10) + t.s1
        + T(EtiquetaImpuesto(QStringLiteral("Total SERVICIO "), TasaIva(v, false), false) + u':')
        + R(Fmt(cargo, "#,0"), 15));
    j.linea();
}

struct Pagos
{
    Importe pagado; // what the slots stand for, summed: the donation's total
    Importe convertido; // the slots converted for the currency line
    int copias = 0;
};

Result<Pagos> pagos(TicketServicio &t, const QList<SlotTiquet> &cobros)
{
    TrabajoTexto &j = t.trabajo();
    const double v = t.d->nValorIva;
    const bool incluido = v > 1;
    const bool invSinIva = terminal::activo(terminal::Param.lInvitacionSinIva);
    const QByteArray b5 = blancos(5), b20 = blancos(20);
    Pagos p;

    for (const SlotTiquet &s : cobros) {
        // The document's department's methods, not the screen's.
        auto tipo = data::TipoFormaPago(s.formaPago, t.dpto());
        if (!tipo.ok())
            return Result<Pagos>::failureOf(tipo);
        auto descripcion = data::DescripcionFormaPago(s.formaPago, t.dpto());
        if (!descripcion.ok())
            return Result<Pagos>::failureOf(descripcion);
        const QByteArray desc = A(descripcion->leftJustified(10, u' ', true));
        const bool primero = s.indice == 0;
        // The slot with VAT as the charge stored it; a row that kept none rebuilt from its net.
        const Importe convertido = !s.conIva.isZero()
            ? s.conIva.redondea(2)
            : (incluido ? PorFactor(s.importe, v) : PorFactor(s.importe, v + 1));
        const QString hab = RT(s.habitacion, 4);
        Importe mostrado;

        switch (*tipo) {
        case data::Efectivo:
        case data::Tarjeta:
            if (incluido) {
                mostrado = AjusteCentimo(t.nTotal, convertido);
                j.linea(
                    (primero ? b5 + "Forma de Pago: " : b20) + desc + ": " + R(Fmt(mostrado), 21));
            } else {
                // Only the method: the amount is in the totals above.
                mostrado = convertido;
                if (primero)
                    j.linea(b5 + "Forma de Pago: " + desc);
                p.copias = Perfil.nImpCopias;
            }
            break;
        case data::Habitacion: {
            mostrado = incluido ? AjusteCentimo(t.nTotal, convertido) : convertido;
            const QString resto
                = QStringLiteral("Hab./Sal. ") + hab + QStringLiteral(" :") + RT(Fmt(mostrado), 21);
            if (primero)
                j.linea("Forma de Pago: " + j.oem(resto));
            else
                j.linea(j.oem(QString(10, u' ') + resto));
            break;
        }
        case data::Invitacion:
            if (!primero)
                mostrado = incluido ? s.importe : convertido;
            else if (invSinIva)
                mostrado = incluido ? s.importe : t.nTotal;
            else
                mostrado = convertido;
            j.linea((primero ? b5 + "Forma de Pago: " : b20) + desc + ":" + R(Fmt(mostrado), 21));
            j.linea(AutorizacionSlot(j, s));
            break;
        default:
            continue; // a method the department lacks prints nothing
        }
        p.pagado += mostrado;
        p.convertido += convertido;
    }
    j.linea();
    return p;
}

// Nothing paid: the document's own sum of lines, before the totals' discounts.
void sinPagos(TicketServicio &t)
{
    TrabajoTexto &j = t.trabajo();
    const double v = t.d->nValorIva;
    const QByteArray b11 = blancos(11);
    const QByteArray negrita = C(Perfil.cImpNegrillaON);
    const Importe x = t.sumaLineas;
    if (v > 1) {
        j.linea(b11 + negrita + " Euro  " + L(terminal::Param.cImpuesto, 8)
            + " Incl.: " + R(Fmt(x), 21));
        j.linea(b11 + L(terminal::Param.cImpuesto, 5) + " (" + R(Fmt(TasaIva(v, true), "0.00"), 5)
            + "%)");
    } else {
        j.linea(b11 + "Sub   Total       : " + R(Fmt(x), 21));
        j.linea(b11 + L(terminal::Param.cImpuesto, 5) + " (" + R(Fmt(v * 100, "0.00"), 5)
            + "%)     :" + R(Fmt(PorFactor(x, v)), 21));
        j.linea();
        j.linea(b11 + negrita + " Pts  " + L(terminal::Param.cImpuesto, 9)
            + " Incl. :" + R(Fmt(PorFactor(x, v + 1)), 21));
    }
}

} // namespace

Result<bool> EscribeCierreTicketServicio(TicketServicio &t)
{
    TrabajoTexto &j = t.trabajo();
    const QSqlRecord &f = t.primera();
    const double v = t.d->nValorIva;
    const auto importe = [&](const char *columna) {
        return Importe::fromVariant(f.value(QLatin1String(columna)), Importe());
    };

    auto propina = importe("Tips");
    if (!propina.ok())
        return Result<bool>::failureOf(propina);
    Importe nImporteDto;
    if (v >= 1) {
        if (const Status st = conIva(t, nImporteDto); !st.ok())
            return Result<bool>::failureOf(st);
    } else
        servicio(t, nImporteDto, *propina);

    auto cobros = SlotsTiquet(f);
    if (!cobros.ok())
        return Result<bool>::failureOf(cobros);
    Pagos pagado;
    if (cobros->isEmpty()) {
        sinPagos(t);
    } else {
        auto p = pagos(t, *cobros);
        if (!p.ok())
            return Result<bool>::failureOf(p);
        pagado = *p;
    }
    j.linea(blancos(31) + raya(21));

    const double dto = f.value(QStringLiteral("Dto")).toDouble();
    if (dto > 0) {
        j.linea();
        j.linea(blancos(11) + "         Descuento :" + R(Fmt(dto, "0.00"), 21) + "%");
        j.linea();
    }

    EscribeConversion(
        j, pagado.convertido, t.moneda, terminal::activo(terminal::Param.lMuestraPta));

    auto donativo = importe("Donativo");
    if (!donativo.ok())
        return Result<bool>::failureOf(donativo);
    if (terminal::activo(terminal::Param.lDonativo) && !donativo->isZero()) {
        // The total is the donation and every slot printed above.
        j.linea(t.s1 + blancos(2) + A(terminal::cTextoDonativo) + ": " + A(Fmt(*donativo)));
        j.linea(t.s1 + raya());
        j.linea(t.s1 + blancos(25)
            + "Importe TOTAL: " + R(t.s33 + A(Fmt(*donativo + pagado.pagado)), 9));
        j.linea(t.s1 + raya());
    }
    j.linea();

    if (terminal::Param.lGracias == u"2") {
        j.linea(t.s33 + A("    GRÀCIES PER LA SEVA VISITA"));
    } else if (terminal::Param.lGracias != u"0") {
        j.linea(t.s33 + A("    GRACIAS POR SU VISITA"));
        j.linea(t.s33 + A("    THANKS FOR YOUR VISIT"));
        if (terminal::activo(terminal::Param.lAlemán))
            j.linea(t.s33 + j.oem(QStringLiteral("    DANKE FÜR IHREN BESUCH")));
    }

    EscribeFirmaHuesped(j, t.s1, !t.cNombreHuesped.isEmpty());

    const auto pie = LeeFicheroPie(terminal::Param.lRutaFicheroPie);
    if (!pie) {
        AvisoSinFicheroPie();
        return false;
    }
    for (const QByteArray &linea : *pie)
        j.linea(t.s1 + linea);

    EscribeFinPapel(j);
    t.d->copias = pagado.copias;
    return true;
}

} // namespace kuz::printing::ticket
