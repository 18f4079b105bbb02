// The food and drink bill after its order lines: totals, the pending slot, the payment lines
// and the closing block, each in this bill's own forms.
#include "printing/bill/PreticketComidaBebida.h"

#include "common/Numeros.h"
#include "common/Texto.h"
#include "common/Traduce.h"
#include "data/lookups/FormasPago.h"
#include "data/tira/Totales.h"
#include "printing/FicheroPie.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/CalculosPago.h"
#include "printing/bill/CalculosPreticket.h"
#include "printing/bill/CamposCuenta.h"
#include "printing/bill/ComunPreticket.h"
#include "printing/bill/PagosCuenta.h"
#include "printing/bill/PiezasPie.h"
#include "printing/bill/SeccionPagos.h"
#include "printing/ticket/PiezasTicket.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

#include <optional>

namespace kuz::printing::bill {

using namespace campos;

namespace {

using M = MonedaComprimido;

Importe centimos(Importe x)
{
    return x.redondea(2);
}

QByteArray texto(const QString &t)
{
    return TrabajoTexto::textoCargado(t);
}

// The tax name with the department's own rate.
QString etiqueta(double f)
{
    return EtiquetaImpuesto(terminal::Param.cImpuesto, TasaIva(f, f >= 1), false);
}

Tamanos tamanosDe(const PreticketSoloPago &p)
{
    auto t = tamanos();
    if (t.ok())
        return *t;
    AnotaPasoComidaBebida(p, QStringLiteral("Tamaños"), t.error());
    return {};
}

// A percentage of the charge as a number; one that is none is logged and comes back empty.
std::optional<double> porcentaje(const PreticketSoloPago &p, const QString &caption)
{
    auto n = PorcentajeCobro(caption);
    if (n.ok())
        return *n;
    AnotaPasoComidaBebida(p, QStringLiteral("Descuento del cobro"), n.error());
    return std::nullopt;
}

// The food or drink discount shows with a percentage read as exactly 1; a caption that is no
// number counts as such, as the test it fails guards that line.
bool esUno(const std::optional<double> &v)
{
    return !v || *v == 1;
}

} // namespace

Status EscribeTotalesComidaBebida(PreticketSoloPago &p)
{
    TrabajoTexto &j = p.trabajo;
    const Tamanos t = tamanosDe(p);
    j.linea(raya());
    // The first slot as stored: its method, kind and amount (the lines' total at cost).
    if (auto pago = LeePrimerPago(p, p.nTipoPago0, p.nTotalLineas); pago.ok()) {
        p.nFormaPago0 = pago->formaPago;
        p.nImportePago0 = pago->importe;
        p.nTipoPago0 = pago->tipo;
    } else {
        AnotaPasoComidaBebida(p, QStringLiteral("TipoFormaPago"), pago.error());
    }

    const double f = p.nFactorIva;
    Importe &T = p.nTotalLineas;
    const Importe club = p.dtoClub;
    const Importe neto = p.nBaseLineas;
    const QByteArray b20 = blancos(20), b8 = blancos(8);
    const QByteArray grande = p.staging ? QByteArray() : t.grande;
    const bool pta = p.moneda == M::Pesetas, eur = p.moneda == M::Euros;

    if (f < 1) {
        const Importe lineas = T;
        if (!club.isZero()) {
            j.linea(b20 + "Base Imp. :" + R(F(T, "0.00"), 21));
            j.linea(b20 + "Descuento :" + R(QStringLiteral(" -") + F(club, "0.00"), 21));
            T = centimos(T - club);
        }
        if (pta) {
            j.linea(b20 + "Subtotal  :" + R(F(T, "#,0"), 21));
            j.linea(b20 + L(etiqueta(f), 14) + ":" + R(F(PorFactor(T, f, 4), "#,0"), 21));
            j.linea(b20 + "Total Pts.:" + R(F(PorFactor(T, f + 1, 4), "#,0"), 21));
            return {};
        }
        if (!eur)
            return {};
        Importe antesDto;
        if (p.dto > 0) {
            const auto comida = porcentaje(p, p.cobro.captionComida);
            const auto bebida = porcentaje(p, p.cobro.captionBebida);
            // A food or drink discount of the charge is in the club discount, already off.
            if (!esUno(comida) && !esUno(bebida)) {
                // The percentage comes off the lines before the club amount, as the charge
                // takes them.
                p.nImporteDto = (club.isZero() ? T : lineas).porcentaje(p.dto, 2);
                antesDto = T;
                T = club.isZero() ? centimos(T - p.nImporteDto)
                                  : TotalCuentaDescontada(lineas, p.dto, club, 1);
                j.linea(
                    b20 + "Descuento :" + R(QStringLiteral("-") + F(p.nImporteDto, "0.00"), 21));
            }
        }
        if (p.nTipoPago0 == 3) {
            j.linea(b20 + "Total Euros.:" + R(F(T, "0.00"), 19));
            return {};
        }
        if (terminal::Param.lWostrin != u"1") {
            const Importe subtotal = p.dto > 0 && T.isZero() ? antesDto : T;
            j.linea(b20 + "Subtotal  :" + R(F(subtotal, "0.00"), 21));
            j.linea(b20 + L(etiqueta(f), 10) + ":" + R(F(PorFactor(T, f, 4), "0.00"), 21));
            j.linea(b20 + raya(32));
        }
        // No closing rule: the enlarged size stays until a later line sets another.
        j.linea(b20 + "Total Euros.:" + RS(grande, F(PorFactor(T, f + 1, 4), "0.00"), 19));
        return {};
    }

    // The split the fiscal records declare: base to the cent, the tax the rest of the total.
    const auto base = [&](const QByteArray &etq) {
        j.linea(b8 + etq + R(F(data::DesglosaIva(T, f).base, "0.00"), 32));
    };
    const auto impuesto = [&] {
        j.linea(b8 + L(etiqueta(f), 10) + ":" + R(F(data::DesglosaIva(T, f).cuota, "0.00"), 32));
    };
    const auto total = [&](const QByteArray &etq, const QByteArray &tam) {
        j.linea(b8 + etq + L(etiqueta(f), 8) + " Inc:" + RS(tam, F(T, "0.00"), 18));
    };
    const auto descuento = [&](Importe x) {
        j.linea(b8 + "Descuento :" + R(QStringLiteral("-") + F(x, "0.00"), 32));
    };
    if (pta) {
        j.linea(b8 + "Total Ptas " + L(etiqueta(f), 14) + " Inc:" + R(F(T, "#,0"), 19));
    } else if (eur) {
        if (p.dto > 0) {
            total("Total Euros ", {});
            base("Base Imp. :");
            if (!club.isZero()) {
                // The percentage off the lines' net, then the club off what it left.
                p.nImporteDto = ImporteDescuento(neto, p.dto);
                T = TotalCuentaDescontada(neto, p.dto, club, f);
                descuento(p.nImporteDto);
                descuento(club);
            } else {
                p.nImporteDto = ImporteDescuento(neto, p.dto);
                T = TotalConIva(neto, p.nImporteDto, f);
                descuento(p.nImporteDto);
            }
        }
        if (p.nTipoPago0 == 2 || p.nTipoPago0 == 3) {
            // A room charge or an invitation keeps its total; an invitation without VAT shows
            // its total as the base and no tax.
            if (p.nTipoPago0 == 3 && terminal::activo(terminal::Param.lInvitacionSinIva)) {
                j.linea(b8 + "Base Imp. :" + R(F(T, "0.00"), 32));
                j.linea(b8 + L(etiqueta(f), 10) + ":" + R(F(Importe(), "0.00"), 32));
            } else {
                const bool traduce = p.nTipoPago0 == 2;
                base(traduce ? traducido("Base Imp. :") : QByteArray("Base Imp. :"));
                impuesto();
            }
            j.linea(raya());
            total(
                p.nTipoPago0 == 2 ? traducido("Total Euros ") : QByteArray("Total Euros "), grande);
        } else {
            if (!club.isZero()) {
                total("Total Euros ", {});
                base("Base Imp. :");
                T = TotalCuentaDescontada(neto, p.dto, club, f);
                const auto comida = porcentaje(p, p.cobro.captionComida);
                if (!comida || *comida != 0)
                    j.linea(b8 + "Dto " + texto(p.cobro.captionComida)
                        + " % Comida:" + R(QStringLiteral("-") + F(club, "0.00"), 27));
                else
                    j.linea(b8 + "Dto " + texto(p.cobro.captionBebida)
                        + " % Bebida:" + R(QStringLiteral("-") + F(club, "0.00"), 27));
            } else {
                p.nImporteDto = ImporteDescuento(neto, p.dto);
                T = TotalConIva(neto, p.nImporteDto, f);
            }
            base(traducido("Base Imp. :"));
            impuesto();
            j.linea(raya());
            total(traducido("Total Euros "), grande);
        }
    }
    j.linea(t.normal + raya());
    return {};
}

Status GuardaPendienteComidaBebida(PreticketSoloPago &p)
{
    // The first row keeps the slots as read: this print's payment lines show those.
    p.nTotalNeto = p.nBaseLineas;
    return GuardaPendienteCuenta(p, p.nTipoPago0, p.nFormaPago0);
}

namespace {

// One slot's amount as paid and its lines, by its kind, the VAT mode and the currency.
void lineasSlot(PreticketSoloPago &p, const Tamanos &t, int i, const SlotPago &s)
{
    TrabajoTexto &j = p.trabajo;
    p.nFormaPago0 = s.formaPago;
    Importe A = s.importe;
    if (auto forma = LeeFormaSlotPago(s.formaPago, p.venta.codDpto, j); forma.ok()) {
        p.nTipoPago0 = forma->tipo;
        p.cDescFormaPago = forma->descripcion;
    } else {
        AnotaPasoComidaBebida(p, QStringLiteral("TipoFormaPago"), forma.error());
    }
    const int tipo = p.nTipoPago0;
    const double f = p.nFactorIva;
    const bool primero = i == 0;
    const bool pta = p.moneda == M::Pesetas, eur = p.moneda == M::Euros;
    const bool ventas = p.llamador == Llamador::Ventas;
    // lTavon shows the payment lines only inside a close.
    const bool abiertas = !terminal::activo(terminal::Param.lTavon) || p.staging;
    const QByteArray &s1 = t.normal, &s33 = t.grande;
    const QByteArray D = p.cDescFormaPago.value_or(QByteArray(10, '\0'));
    const QString sala = r(s.habitacion.isNull() ? QString() : s.habitacion.toString(), 4);
    const QString s33t = QString::fromLatin1(s33);
    const auto rs = [&](Importe v, int w) { return r(s33t + F(v, "0.00"), w); };
    const auto habSala = [&](bool primera, const QString &importe) {
        return j.oem((primera ? QString() : QString(10, u' ')) + QStringLiteral("Hab./Sal. ") + sala
            + QStringLiteral(" :") + importe);
    };
    const QByteArray pago = traducido("Forma de Pago: ");

    if (f > 1) {
        if (tipo == 3) {
            if (abiertas) {
                if (primero && eur) {
                    const bool sinIva = terminal::activo(terminal::Param.lInvitacionSinIva);
                    j.linea(s1 + blancos(5) + "Forma de Pago: " + D + ":"
                        + RS(s33, F(sinIva ? A : p.nTotalLineas, "0.00"), 21));
                    if (!s.habitacion.isNull())
                        p.cNombreHuesped = s.habitacion.toString();
                } else if (!primero && pta) {
                    j.linea(blancos(20) + D + ":" + R(F(p.nTotalLineas, "#,0"), 21));
                } else if (!primero && eur) {
                    j.linea(s1 + blancos(20) + D + ":" + RS(s33, F(p.nTotalLineas, "0.00"), 21));
                }
            }
            EscribeInvitacionSlot(j, s1, s);
            p.nImportePago0 = A;
            return;
        }
        if (tipo < 0 || tipo > 4)
            return;
        if (pta)
            A = PorFactor(A, f, 4);
        else if (eur)
            A = PorFactor(A, f, 2);
        A = AjusteCentimo(p.nTotalLineas, A);
        p.nImportePago0 = A;
        if (!abiertas || (tipo != 2 && ventas))
            return;
        if (tipo == 2) {
            if (pta && primero)
                j.linea("Forma de Pago: " + habSala(true, r(F(A, "#,0"), 21)));
            else if (eur && primero)
                j.linea(pago + habSala(true, rs(A, 19)));
            else if (pta)
                j.linea(habSala(false, r(F(A, "#,0"), 21)));
            else if (eur)
                j.linea(habSala(false, rs(A, 21)));
        } else if (pta) {
            j.linea(s1 + (primero ? blancos(4) + "Forma de Pago: " : blancos(20)) + D + ": "
                + R(F(A, "#,0"), 21));
        } else if (eur) {
            j.linea(s1 + (primero ? blancos(5) + pago : blancos(20)) + D + ": "
                + RS(s33, F(A, "0.00"), 21));
        }
        return;
    }

    if (tipo < 0 || tipo > 4)
        return;
    // With VAT added every kind is paid with its VAT, before any gate.
    A = PorFactor(A, f + 1, 2);
    p.nImportePago0 = A;
    if (ventas || !abiertas)
        return;
    if (tipo == 2) {
        j.linea(s1 + (primero ? QByteArray("Forma de Pago: ") : QByteArray())
            + habSala(primero, rs(A, 21)));
    } else if (tipo == 3) {
        if (primero) {
            j.linea(s1 + blancos(5) + "Forma de Pago: " + D + ":"
                + RS(s33, F(EntreFactor(A, f + 1, 4), "0.00"), 21));
            if (!s.habitacion.isNull())
                p.cNombreHuesped = s.habitacion.toString();
        } else {
            j.linea(s1 + blancos(20) + D + ":" + RS(s33, F(A, "0.00"), 21));
        }
        EscribeInvitacionSlot(j, s1, s);
    } else if (primero) {
        // The first slot has no line on a roll under lWostrin.
        if (Perfil.nImpLineas > 0 || terminal::Param.lWostrin != u"1")
            j.linea(s1 + blancos(5) + pago + D + ": " + RS(s33, F(A, "0.00"), 21));
    } else if (pta) {
        j.linea(blancos(20) + D + ": " + R(F(A, "#,0"), 21));
    } else if (eur) {
        j.linea(s1 + blancos(20) + D + ": " + RS(s33, F(A, "0.00"), 21));
    }
}

// A table with no payment stored: what the club discount takes off with VAT included; with VAT
// added the sales screen's total in pesetas, or the invitation's lines of a table at cost.
void sinPagos(PreticketSoloPago &p, const Tamanos &t, const SlotPago &slot0)
{
    TrabajoTexto &j = p.trabajo;
    const double f = p.nFactorIva;
    const Importe club = p.dtoClub;
    const QString &imp = terminal::Param.cImpuesto;
    const bool pta = p.moneda == M::Pesetas, eur = p.moneda == M::Euros;
    if (f > 1) {
        // In euros what the club amount takes off the total as the charge takes it, after the
        // percentage; the VAT never put on it apart. In pesetas its VAT on, to the whole peseta.
        const Importe menos = eur ? TotalCuentaDescontada(p.nBaseLineas, p.dto, Importe(), f)
                - TotalCuentaDescontada(p.nBaseLineas, p.dto, club, f)
                                  : PorFactor(club, f, 0);
        if (!club.isZero() && (pta || eur))
            j.linea(t.normal + blancos(20) + "Dto. Club :" + R(F(menos, pta ? "#,0" : "0.00"), 21)
                + " -");
        return;
    }
    Importe T = p.staging ? p.cobro.total : p.venta.total;
    if (!club.isZero())
        T = T - club;
    const QByteArray b11 = blancos(11);
    if (pta) {
        QByteArray negrilla;
        if (auto n = TrabajoTexto::codes(Perfil.cImpNegrillaON); n.ok())
            negrilla = *n;
        else
            AnotaPasoComidaBebida(p, QStringLiteral("Negrita"), n.error());
        j.linea(b11 + "Sub   Total        :" + R(F(T, "#,0"), 21));
        j.linea(b11 + L(imp, 8) + " (" + R(F(f * 100, "0.00"), 5)
            + "%)  :" + R(F(PorFactor(T, f, 4), "#,0"), 21));
        // Bold stays on: the printer keeps it for what follows.
        j.linea(b11 + negrilla + " Pts  " + L(imp, 5)
            + " Incl.  :" + R(F(PorFactor(T, f + 1, 4), "#,0"), 21));
    } else if (eur && T > Importe() && terminal::activo(terminal::Param.lInviCoste)
        && p.nTipoPago0 == 3) {
        EscribeInvitacionSlot(j, t.normal, slot0);
    }
}

} // namespace

Status EscribePagosComidaBebida(PreticketSoloPago &p)
{
    TrabajoTexto &j = p.trabajo;
    const Tamanos t = tamanosDe(p);
    const QSqlRecord &primera = p.primera();
    SlotPago slot0;
    if (auto s = LeeSlotPago(primera, 0); s.ok())
        slot0 = *s;
    else
        AnotaPasoComidaBebida(p, QStringLiteral("Pagos"), s.error());
    if (!slot0.importe.isZero() || terminal::Param.lTIncluido == u"1") {
        for (int i = 0; i < kSlotsPago; ++i) {
            auto s = LeeSlotPago(primera, i);
            if (!s.ok()) {
                AnotaPasoComidaBebida(p, QStringLiteral("Pagos"), s.error());
                break;
            }
            if (s->importe.isZero())
                break;
            lineasSlot(p, t, i, *s);
        }
        if (terminal::Param.lWostrin != u"1")
            j.linea();
    } else {
        sinPagos(p, t, slot0);
    }

    if ((terminal::Param.lTIncluido == u"1" && p.venta.bTarifa[2])
        || terminal::cHabitacionAllInc == u"S")
        j.linea(blancos(5) + "Forma de Pago: All Inclusive" + R(F(p.nImportePago0, "0.00"), 19));

    if (p.dto > 0) {
        if (!p.staging)
            j.linea(blancos(5) + "Forma de Pago: " + p.cDescFormaPago.value_or(QByteArray(10, '\0'))
                + ":" + RS(t.grande, F(PagoDescontado(p.nImportePago0, p.dto), "0.00"), 21));
        j.linea();
        const QByteArray pct = R(F(p.dto, "0.00"), 21) + "%";
        if (esUno(porcentaje(p, p.cobro.captionComida)))
            j.linea(t.normal + blancos(11) + "Descuento Comida :" + pct);
        else if (esUno(porcentaje(p, p.cobro.captionBebida)))
            j.linea(t.normal + blancos(11) + "Descuento Bebida :" + pct);
        else
            j.linea(t.normal + blancos(11) + "         Descuento :" + pct);
        j.linea();
    }

    auto tips = Importe::fromVariant(primera.value(QStringLiteral("Tips")), Importe());
    if (!tips.ok())
        AnotaPasoComidaBebida(p, QStringLiteral("Tips"), tips.error());
    else if (*tips > Importe()) {
        j.linea();
        j.linea(
            t.normal + blancos(11) + traducido("Otros Servicios   : ") + R(F(*tips, "0.00"), 21));
        j.linea();
    }
    j.linea();
    return {};
}

namespace {

// Before a charge a donation of 1 is proposed on top of the last payment; inside a close the
// donation typed counts. A typed text that is no number leaves the total out.
void donativo(PreticketSoloPago &p, const Tamanos &t)
{
    if (!terminal::activo(terminal::Param.lDonativo))
        return;
    TrabajoTexto &j = p.trabajo;
    const QByteArray cabeza = t.normal + blancos(2) + texto(terminal::cTextoDonativo) + ": ";
    std::optional<Importe> total;
    if (p.staging) {
        j.linea(cabeza + texto(p.cobro.donativo));
        if (auto n = PorcentajeCobro(p.cobro.donativo); !n.ok())
            AnotaPasoComidaBebida(p, QStringLiteral("Donativo"), n.error());
        else if (auto d = Importe::fromDouble(*n); d.ok())
            total = *d + p.nImportePago0;
        else
            AnotaPasoComidaBebida(p, QStringLiteral("Donativo"), d.error());
    } else {
        const Importe uno = Importe::fromUnits(Importe::kEscala);
        j.linea(cabeza + texto(F(uno, "0.00")));
        total = p.nImportePago0 + uno;
    }
    j.linea(t.normal + raya());
    if (total)
        j.linea(t.normal + blancos(25) + "Importe TOTAL: " + RS(t.grande, F(*total, "0.00"), 9));
    j.linea(t.normal + raya());
}

// The signature block of a bill before the charge (lFirmaPreticket), or the box of a room
// guest's charge.
void firmas(PreticketSoloPago &p, const Tamanos &t)
{
    TrabajoTexto &j = p.trabajo;
    const QByteArray &s1 = t.normal;
    const bool sencilla = terminal::Param.lYevro == u"0" && terminal::Param.lFirma == u"0";
    const auto caja = [&] {
        EscribeCajaPreticket(
            j, s1, sencilla ? std::optional<QByteArray>(QByteArray()) : std::nullopt);
    };
    const bool huesped = !p.cNombreHuesped.isEmpty();
    if (EscribeCajasPreticket(j, s1, huesped, p.staging, caja)) {
        if (!sencilla) {
            j.linea(s1 + blancos(3) + "Nombre/Name :___________________________________").linea();
            j.linea(s1 + blancos(3) + "Hab/Room    :_____").linea();
        }
        if (terminal::activo(terminal::Param.lTicketconTips))
            j.linea(s1 + blancos(3) + "Propina/Tips:_____").linea().linea();
        return;
    }
    if (huesped && p.staging) {
        j.linea();
        EscribeCajaPreticket(j, s1, sencilla ? QByteArray() : CampoHabitacionFirma());
    }
}

void gracias(PreticketSoloPago &p, const Tamanos &t)
{
    if (terminal::Param.lWostrin == u"1" || terminal::Param.lGracias == u"0")
        return;
    TrabajoTexto &j = p.trabajo;
    if (terminal::Param.lGracias == u"1")
        j.linea(t.grande + texto(terminal::cIdioma1));
    else if (terminal::Param.lGracias == u"2")
        j.linea(t.grande + texto(terminal::cIdioma2));
    else if (!p.cIdiomaHuesped.isEmpty())
        return; // a guest of a known language has no thanks line
    else if (terminal::lLaserActual() == u"1")
        j.linea(t.grande + texto(Perfil.cImpTextoGracias));
    else
        j.linea(t.grande + "    GRACIAS POR SU VISITA").linea();
}

// The footer file, line by line as it stands, for a payment method that asks for it; a file
// that cannot be read writes nothing.
void pie(PreticketSoloPago &p)
{
    auto conPie = data::FormaPagoImprimePie(p.nFormaPago0, p.venta.codDpto);
    if (!conPie.ok()) {
        AnotaPasoComidaBebida(p, QStringLiteral("FormaPagoImprimePie"), conPie.error());
        return;
    }
    if (!*conPie)
        return;
    if (const auto lineas = LeeFicheroPie(terminal::Param.lRutaFicheroPie))
        for (const QByteArray &l : *lineas)
            p.trabajo.linea(l);
}

} // namespace

Status EscribeCierreComidaBebida(PreticketSoloPago &p)
{
    TrabajoTexto &j = p.trabajo;
    const Tamanos t = tamanosDe(p);
    const QByteArray &s1 = t.normal;
    // The first client block takes the bill's full width, the others a column less.
    if (const Status st = EscribeClienteDrumelo(j, s1, BloqueDrumelo() == 1 ? kAncho : kAncho - 1);
        !st.ok())
        AnotaPasoComidaBebida(p, QStringLiteral("Bloque de cliente"), st.error());
    EscribeRecibidoCambio(j, p.cobro, p.staging, s1 + blancos(5));
    if (terminal::lDtoAbonadoAplicado)
        j.linea(s1 + blancos(5) + texto(QStringLiteral(" * Menú Gratis * "))).linea();
    donativo(p, t);
    if (terminal::activo(terminal::Param.lFenko) && !p.staging) {
        j.linea();
        EscribeFormularioFirma(j, s1, s1);
    }
    EscribeGraciasAleman(j, t.grande);
    firmas(p, t);
    gracias(p, t);
    pie(p);
    const bool l5000 = terminal::activo(terminal::Param.l5000);
    if (Perfil.nImpLineas == 0)
        ticket::EscribeFinPapel(j);
    else if (l5000 && !p.staging)
        j.linea().linea().linea().linea();
    return {};
}

} // namespace kuz::printing::bill
