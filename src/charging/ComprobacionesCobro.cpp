#include "charging/ComprobacionesCobro.h"

#include "app/common/Numeros.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Ofertas.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "terminal/TerminalParams.h"

namespace kuz::charging {

namespace {

using R = Result<ResultadoComprobacion>;

int codigoFila(const FilaCobro &f)
{
    return int(app::ConvierteNumero(f.codigo));
}

// Whole units, halves to the even number: the rule of the discounts row's remainder.
Importe enterosPar(Importe i)
{
    const qint64 e = Importe::kEscala;
    qint64 q = i.units() / e;
    const qint64 r = i.units() % e;
    const qint64 mitad = e / 2;
    if (r > mitad || (r == mitad && q % 2 != 0))
        ++q;
    else if (r < -mitad || (r == -mitad && q % 2 != 0))
        --q;
    return Importe::fromUnits(q * e);
}

Importe uno()
{
    return Importe::fromUnits(Importe::kEscala);
}

Importe cien()
{
    return Importe::fromUnits(100 * Importe::kEscala);
}

// The total again from the base, the discount and the tips, as the dialog computes it.
Importe totalRecalculado(
    const DesgloseCobro &d, const ContextoVenta &ctx, double f, Importe B, Importe W, Importe M)
{
    const Importe P = d.dto, T = d.tips;
    const Importe pctNeto = cien() - P; // (100 - P) / 100 applied as a percentage
    if (f > 1) {
        if (P > Importe()) {
            const Importe X = (d.pctComida == uno() || d.pctBebida == uno())
                ? d.dtoClub
                : B.porcentaje(P.toDouble(), 2);
            return T + (B - X).multiplica(f, 2);
        }
        if (!d.dtoClub.isZero())
            return (T + (B - d.dtoClub).multiplica(f).porcentaje(pctNeto)).redondea(2);
        return (T + W.porcentaje(pctNeto)).redondea(2);
    }
    const double g = 1 + f;
    if (P > Importe()) {
        if (T > Importe()) {
            if (ctx.servicioHestrava) {
                const Importe X = B.porcentaje(P.toDouble(), 2);
                return T + (B - X).multiplica(g, 2);
            }
            return (B.multiplica(g).porcentaje(pctNeto) + T).redondea(2);
        }
        return d.total;
    }
    return (T + (B - d.dtoClub).multiplica(g).porcentaje(pctNeto)).redondea(2) + M;
}

} // namespace

AvisoCobro avisoImportes()
{
    return { QStringLiteral("Compruebe las formas de pago..."),
        QStringLiteral("Descuadre de Cobro") };
}

AvisoCobro avisoInvitaciones()
{
    return { QStringLiteral("Compruebe las formas de pago Invitación..."),
        QStringLiteral("Error en las formas de Pago de Invitación") };
}

AvisoCobro avisoHabitaciones()
{
    return { QStringLiteral("Compruebe las formas de pago Habitación..."),
        QStringLiteral("Error en las formas de Pago de Habitación") };
}

Result<ResultadoComprobacion> CompruebaImportesCobro(
    DesgloseCobro &d, const ContextoVenta &ctx, FuenteLineas &lineas, OrigenComprobacion origen)
{
    const int dpto = ctx.departamento;
    const auto iva = data::DevuelveIva(dpto, false);
    if (!iva)
        return R::failureOf(iva);
    const double f = *iva;
    const bool cobro = origen == OrigenComprobacion::Cobro;

    // The base again from the lines, as the dialog had it; the browser keeps what it shows.
    Importe B = d.base, W, M;
    if (cobro) {
        auto ls = lineas.lineas();
        if (!ls)
            return R::failureOf(ls);
        if (!ls->empty()) {
            B = Importe();
            for (const LineaCobro &l : *ls) {
                const Importe a = l.importeLinea();
                if (f > 1) {
                    B += a.divide(f, 2);
                } else {
                    B += a;
                    M = d.dtoPromo;
                }
                W += a;
            }
        }
    }

    // Room or invitation rows (R) mixed with cash or card rows (C).
    int nR = 0, nC = 0;
    for (const FilaCobro &fila : d.filas) {
        if (fila.valor().isZero())
            break;
        if (!fila.tieneMetodo())
            continue;
        const auto tipo = data::TipoFormaPago(codigoFila(fila), dpto);
        if (!tipo)
            return R::failureOf(tipo);
        if (*tipo == data::Habitacion || *tipo == data::Invitacion)
            ++nR;
        else if (*tipo == data::Efectivo || *tipo == data::Tarjeta)
            ++nC;
    }

    if (cobro)
        d.total = totalRecalculado(d, ctx, f, B, W, M);

    ResultadoComprobacion res;
    Importe Q = d.total;
    int nSociedad = 0, nOtras = 0;
    for (FilaCobro &fila : d.filas) {
        const Importe importe = fila.valor();
        if (importe.isZero())
            break;
        bool sociedad = false;
        if (Param.lActivadoSociedad != QLatin1String("0")) {
            const auto dia = data::DiaActivoCalendario(platform::Clock::today(), dpto);
            if (!dia)
                return R::failureOf(dia);
            if (*dia) {
                if (fila.tieneMetodo()) {
                    const auto soc = data::EsFormaPagoSociedad(codigoFila(fila), dpto);
                    if (!soc)
                        return R::failureOf(soc);
                    if (*soc) {
                        const auto franja = data::EnFranjaHorariaB(ctx.departamento);
                        if (!franja)
                            return R::failureOf(franja);
                        sociedad = *franja;
                    }
                }
                if (sociedad)
                    res.esAlbaran = true;
            } else {
                res.esAlbaran = false;
            }
        } else {
            res.esAlbaran = false;
        }
        sociedad ? ++nSociedad : ++nOtras;

        if (!fila.tieneMetodo())
            fila.codigo = QStringLiteral("0");
        const auto tipo = data::TipoFormaPago(codigoFila(fila), dpto);
        if (!tipo)
            return R::failureOf(tipo);
        switch (*tipo) {
        case data::Invitacion:
            Q -= importe;
            break;
        case data::Descuentos:
            Q = enterosPar(Q - importe.redondea(2));
            break;
        case data::Efectivo:
        case data::Tarjeta:
        case data::Habitacion:
            Q = (Q - importe.redondea(2)).redondea(2);
            break;
        default:
            break;
        }
    }
    // A delivery note through company payments only when every counted row is one.
    if (!(nSociedad > 0 && nOtras == 0))
        res.esAlbaran = false;

    // Exactly a cent either way, not any amount below it.
    if (!Q.isZero() && Q.abs() != Importe::fromUnits(100)) {
        res.ok = false;
        return res;
    }
    if (app::ConvierteNumero(Param.PreFactura) != 0 && nR > 0 && nC > 0) {
        if (Param.PreFactura == QLatin1String("1")
            && (Param.lActivadoConexionVeriFactu != 0 || Param.lFacturasSIIActivado != 0)) {
            res.aviso
                = AvisoCobro { QStringLiteral("Atención, no se puede cerrar un ticket en Tipo "
                                              "pago Efectivo/tarjeta y Habitación"),
                      QStringLiteral("Error Tipo Factura") };
            res.ok = false;
            return res;
        }
        res.esAlbaran = false;
    }
    res.ok = true;
    return res;
}

Result<ResultadoComprobacion> CompruebaInvitacionesCobro(
    const DesgloseCobro &d, const ContextoVenta &ctx)
{
    ResultadoComprobacion res;
    res.ok = true;
    for (const FilaCobro &fila : d.filas) {
        const auto tipo = data::TipoFormaPago(codigoFila(fila), ctx.departamento);
        if (!tipo)
            return R::failureOf(tipo);
        if (*tipo == data::Invitacion && fila.habitacion.isEmpty())
            res.ok = false;
    }
    return res;
}

Result<ResultadoComprobacion> CompruebaHabitacionesCobro(
    const DesgloseCobro &d, const ContextoVenta &ctx)
{
    ResultadoComprobacion res;
    res.ok = true;
    int nHab = 0, nCaja = 0;
    for (const FilaCobro &fila : d.filas) {
        const int codigo = codigoFila(fila);
        const auto credito = data::EsFormaPagoCredito(codigo, ctx.departamento);
        if (!credito)
            return R::failureOf(credito);
        if (*credito)
            res.esAlbaran = true;
        const auto tipo = data::TipoFormaPago(codigo, ctx.departamento);
        if (!tipo)
            return R::failureOf(tipo);
        if (*tipo == data::Efectivo || *tipo == data::Tarjeta) {
            ++nCaja;
        } else if (*tipo == data::Habitacion || *tipo == data::Invitacion) {
            ++nHab;
            // Any lookup answer is no guest: the room is free, unknown or was never checked.
            if (fila.habitacion.isEmpty() || fila.nombre.trimmed().isEmpty()
                || hotel::EsAvisoConsultaHabitacion(fila.nombre))
                res.ok = false;
        }
    }
    if (app::ConvierteNumero(Param.PreFactura) != 0 && Param.lBrakumel == QLatin1String("0")) {
        if (nHab > 0 && nCaja == 0)
            res.esAlbaran = true;
        else if (nCaja > 0)
            res.esAlbaran = false;
    }
    return res;
}

bool DesmarcaPropinasSinImporte(DesgloseCobro &d)
{
    const bool hayTips = d.tips > Importe();
    for (FilaCobro &fila : d.filas)
        if (!hayTips || fila.valor().isZero())
            fila.tips = false;
    return true;
}

} // namespace kuz::charging
