// The paid ticket's money: discounts, tax and total, and the payment pagos.
#include "data/lookups/FormasPago.h"
#include "data/tira/Totales.h"
#include "printing/bill/CalculosPago.h"
#include "printing/ticket/PiezasTicket.h"
#include "printing/ticket/SeccionesTicketFinal.h"
#include "printing/ticket/TextoTicketFinal.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

namespace kuz::printing::ticket {

using platform::Importe;
using platform::Status;
using namespace texto;
using bill::AjusteCentimo;
using bill::EtiquetaImpuesto;
using bill::ImporteDescuento;
using bill::PorFactor;
using bill::TasaIva;
using bill::TotalConIva;

namespace {

void conIva(TicketFinal &t)
{
    TrabajoTexto &j = t.trabajo;
    const double v = t.nValorIva;
    const QByteArray b8 = blancos(8);
    const QString r1 = EtiquetaImpuesto(terminal::Param.cImpuesto, TasaIva(v, true), false);
    const QString r2 = EtiquetaImpuesto(terminal::Param.cImpuesto, TasaIva(v, true), true);
    // Lines stored as their charge took them, and a club amount alone whose lines printed as
    // charged, show the discount as a percentage's: between the bases, not under the lines.
    const bool guardado = t.cobradoGuardado && !t.invitacionCoste;
    const bool clubCobrado = guardado || (t.clubCobrado && !t.nDtoClub.isZero() && !(t.nDto > 0));
    const bool club = !t.nDtoClub.isZero() && !clubCobrado;
    // Only an invitation at cost goes out without VAT; any other ticket prints its fiscal split.
    const bool sinIva = t.invitacionCoste && terminal::activo(terminal::Param.lInvitacionSinIva);

    if (t.nDto > 0 || clubCobrado) {
        j.linea(b8 + T("Total Euros ") + L(r1, 8) + " Inc:" + R(Fmt(t.nTotal), 18));
        const Importe base = t.documento.desglose(t.nTotal, v).base;
        j.linea(b8 + "Base Imp. :" + R(Fmt(base), 32));
        if (club) {
            t.nTotal = TotalConIva(t.nBaseLineas, t.nDtoClub, v);
            j.linea(b8 + T("Descuento :") + R(Fmt(t.nDtoClub), 32));
        } else {
            if (guardado) {
                // The lines as the charge stored them: the total is theirs.
                t.nTotal = t.nTotalImpreso;
                t.nImporteDto = base - t.documento.desglose(t.nTotal, v).base;
            } else if (clubCobrado) {
                // The lines were charged after their shares of the club amount.
                t.nTotal = TotalConIva(t.nBaseLineas, t.nDtoClub, v);
            } else if (t.invitacionCoste) {
                t.nImporteDto = ImporteDescuento(t.nBaseLineas, t.nDto);
                t.nTotal = TotalConIva(t.nBaseLineas, t.nImporteDto, v);
            } else {
                // The lines were charged after their shares of the discount: the total is theirs.
                t.nTotal = t.nTotalDescontado;
                t.nImporteDto = base - t.documento.desglose(t.nTotal, v).base;
            }
            // Between two net bases the discount is what leaves the base, so the three add up
            // as printed.
            const Importe despues
                = sinIva ? t.nBaseLineas - t.nImporteDto : t.documento.desglose(t.nTotal, v).base;
            j.linea(b8 + T("Descuento :") + R(Fmt(base - despues), 32));
        }
    }
    if (club) {
        t.nTotal = TotalConIva(t.nBaseLineas, t.nDtoClub, v);
        const data::BaseCuota iva = t.documento.desglose(t.nTotal, v);
        j.linea(b8 + "Dto Com/Beb:" + R(Fmt(t.nDtoClub), 31));
        j.linea(b8 + T("Base Imp. :") + R(Fmt(iva.base), 32));
        j.linea(b8 + L(r1, 10) + ":" + R(Fmt(iva.cuota), 32));
    } else if (sinIva) {
        // Its base is the lines' own.
        j.linea(b8 + T("Base Imp. :") + R(Fmt(t.nBaseLineas - t.nImporteDto), 32));
        j.linea(b8 + L(r1, 10) + ":" + R(Fmt(Importe()), 32));
    } else {
        const data::BaseCuota iva = t.documento.desglose(t.nTotal, v);
        j.linea(b8 + T("Base Imp. :") + R(Fmt(iva.base), 32));
        j.linea(b8 + L(r1, 10) + ":" + R(Fmt(iva.cuota), 32));
    }
    j.linea(raya());

    QByteArray total;
    if (!terminal::lLeeDeTemporal)
        total = R(t.s33 + A(Fmt(t.nTotal)), 18); // the size code counts in the field
    else if (sinIva)
        total = R(Fmt(t.nBaseLineas), 18);
    else
        total = R(Fmt(t.nTotal), 18);
    j.linea(b8 + T("Total Euros ") + L(r2, 10) + " Inc:" + total);
}

void sinIva(TicketFinal &t)
{
    TrabajoTexto &j = t.trabajo;
    const double v = t.nValorIva;
    const QByteArray b20 = blancos(20);

    if (t.lineasCobradas && !t.invitacionCoste) {
        // The lines printed their amounts after the discounts: the subtotal is theirs, with no
        // discount row under them to take it off again.
        t.nImporteDto = t.nTotal + t.nTotalSinDto - t.nTotalImpreso;
        t.nTotal = t.nTotalImpreso;
    } else {
        // The percentage first, then the club amount off what is left, as the charge takes them.
        if (t.nDto > 0) {
            t.nImporteDto = ImporteDescuento(t.nTotal, t.nDto);
            t.nTotal = (t.nTotal - t.nImporteDto).redondea(2);
            const QString dto = Fmt(t.nImporteDto);
            j.linea(b20 + "Descuento :"
                + R(t.nImporteDto > Importe() ? QStringLiteral("-") + dto : dto, 21));
        }
        if (!t.nDtoClub.isZero()) {
            j.linea(b20 + "Dto. Club :" + R(Fmt(t.nDtoClub), 21));
            t.nTotal -= t.nDtoClub;
        }
        // The lines exempt from discounts join the total as they are.
        t.nTotal += t.nTotalSinDto;
    }

    if (t.invitacionCoste) {
        j.linea(b20 + T("Total Eur.:") + R(Fmt(t.nTotal), 21));
        return;
    }
    // A divided table's part prints the base and VAT it kept, which add up to its charge.
    const auto parte = t.documento.desgloseParteNeto(t.nTotal, v);
    const Importe base = parte ? parte->base : t.nTotal;
    j.linea(b20 + "Subtotal  :" + R(Fmt(base), 21));
    j.linea(b20 + L(EtiquetaImpuesto(terminal::Param.cImpuesto, TasaIva(v, false), false), 10) + ":"
        + R(Fmt(parte ? parte->cuota : PorFactor(t.nTotal, v)), 21));
    j.linea(b20 + raya(32));
    j.linea(b20 + T("Total Eur.:")
        + R(Fmt(parte ? parte->base + parte->cuota : PorFactor(t.nTotal, v + 1)), 21));
    if (t.nDto == 0 && !t.llamada.nDtoPromo.isZero()) {
        j.linea(b20 + "Dto Promo :" + R(Fmt(t.llamada.nDtoPromo), 21));
        t.nTotal = (PorFactor(t.nTotal, v + 1, 4) + t.llamada.nDtoPromo).redondea(2);
        j.linea(b20 + raya(32));
        j.linea(b20 + T("Total Eur.:") + R(Fmt(t.nTotal), 21));
        j.linea();
    }
}

} // namespace

Status EscribeTotalesTicketFinal(TicketFinal &t)
{
    t.nImporteDto = Importe();
    if (t.incluido)
        conIva(t);
    else
        sinIva(t);
    return {};
}

Status EscribePagosTicketFinal(TicketFinal &t)
{
    TrabajoTexto &j = t.trabajo;
    const QSqlRecord &f = t.primera();
    const double v = t.nValorIva;
    const bool invSinIva = terminal::activo(terminal::Param.lInvitacionSinIva);
    t.pagado = Importe();

    auto pagos = SlotsTiquet(f);
    if (!pagos.ok())
        return Status::failureOf(pagos);
    if (pagos->isEmpty())
        return {}; // nothing paid: no payment block at all

    for (const SlotTiquet &s : *pagos) {
        const int i = s.indice;
        t.nFormaPago = s.formaPago;
        t.nImportePago = s.importe;
        auto tipo = data::TipoFormaPago(s.formaPago, t.llamada.nDpto);
        if (!tipo.ok())
            return Status::failureOf(tipo);
        auto descripcion = data::DescripcionFormaPago(s.formaPago, t.llamada.nDpto);
        if (!descripcion.ok())
            return Status::failureOf(descripcion);
        const QString desc = descripcion->leftJustified(10, u' ', true);
        const bool primero = i == 0;
        const QString hab = RT(s.habitacion, 4);
        // The amount the line shows. The slot with VAT is what the charge stored; only a row that
        // kept none has it rebuilt from its net.
        Importe mostrado;
        const Importe bruto = s.conIva.isZero() ? PorFactor(s.importe, t.incluido ? v : v + 1)
                                                : s.conIva.redondea(2);

        switch (*tipo) {
        case data::Efectivo:
        case data::Tarjeta:
            if (t.incluido) {
                t.nImportePago = AjusteCentimo(t.nTotal, s.conIva);
                mostrado = t.nImportePago;
                if (primero)
                    j.linea(blancos(5) + t.s1
                        + T(QStringLiteral("Forma de Pago: ") + desc + QStringLiteral(": "))
                        + R(t.s33 + A(Fmt(mostrado)), 16));
                else
                    j.linea(blancos(10) + t.s1 + A(desc) + ": " + R(Fmt(mostrado), 21));
            } else {
                t.nImportePago = bruto;
                mostrado = t.nImportePago;
                j.linea((primero ? blancos(5) + T("Forma de Pago: ") : blancos(20)) + A(desc) + ": "
                    + R(Fmt(mostrado), 21));
            }
            break;
        case data::Habitacion:
            if (t.incluido) {
                t.nImportePago = AjusteCentimo(t.nTotal, bruto);
                mostrado = t.nImportePago;
                if (primero) {
                    j.linea();
                    j.linea(blancos(5) + t.s1 + T(QStringLiteral("Forma de Pago: "))
                        + j.texto(QStringLiteral("Hab: ") + hab + QStringLiteral(" :"))
                        + R(t.s33 + A(Fmt(mostrado)), 21) + '\0');
                } else {
                    j.linea(blancos(10) + t.s1
                        + j.oem(QStringLiteral("Hab./Sal. ") + hab + QStringLiteral(" :")
                            + RT(Fmt(mostrado), 21)));
                }
            } else {
                mostrado = bruto;
                const QString resto = QStringLiteral("Hab./Sal. ") + hab + QStringLiteral(" :")
                    + RT(Fmt(mostrado), 21);
                if (primero)
                    j.linea(T("Forma de Pago: ") + j.oem(resto));
                else
                    j.linea(j.oem(QString(10, u' ') + resto));
            }
            break;
        case data::Invitacion:
            if (primero) {
                if (t.incluido && invSinIva) {
                    mostrado = s.importe;
                } else if (t.incluido) {
                    t.nImportePago = s.conIva;
                    mostrado = t.nTotal;
                } else {
                    mostrado = invSinIva ? t.nTotal : bruto;
                }
                const QByteArray etiqueta = t.incluido && !invSinIva
                    ? t.s1 + T(QStringLiteral("Forma de Pago: ") + desc + u':')
                    : (t.incluido ? t.s1 + T(QStringLiteral("Forma de Pago: "))
                                  : A("Forma de Pago: "))
                        + A(desc) + ":";
                j.linea(blancos(5) + etiqueta + R(Fmt(mostrado), 21));
            } else {
                mostrado = t.incluido ? s.importe : bruto;
                j.linea(blancos(20) + A(desc) + ":" + R(Fmt(mostrado), 21));
            }
            j.linea(AutorizacionSlot(j, s));
            break;
        default:
            continue; // a method the department lacks prints nothing
        }
        t.pagado += mostrado;
    }
    j.linea();
    return {};
}

} // namespace kuz::printing::ticket
