/*
 * Checks the payment rows of a charge against its total and against the rules of each payment
 * method, and hands back verdicts and notices without showing them. A lookup that fails comes back
 * as a failed Result, apart from a refusal, which is `ok` false or an AvisoCobro. The walks over
 * amounts stop at the first row without one, which is why FilaTrasHuecoCobro exists, while the
 * invitation and room checks look at every row. CompruebaImportesCobro and
 * DesmarcaPropinasSinImporte write into the caller's breakdown; the other checks only read it.
 */
#include "charging/ComprobacionesCobro.h"

#include "common/Numeros.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Ofertas.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "terminal/TerminalParams.h"

namespace kuz::charging {

namespace {

using R = Result<ResultadoComprobacion>;

// The row holds its code as text, while the lookups take a number; the cast drops any decimals.
int codigoFila(const FilaCobro &f)
{
    return int(common::ConvierteNumero(f.codigo));
}

// Whole units, halves to the even number: the rule of the discounts row's remainder.
Importe enterosPar(Importe i)
{
    // Division truncates toward zero, so the remainder carries the amount's sign and each sign
    // needs its own branch: 2.50 gives 2, 3.50 gives 4, -2.50 gives -2 and -3.50 gives -4.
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

// What the rows leave unpaid of `total`, walked to the first row without an amount: an
// invitation as typed, a discounts row to whole units (halves to even), the others to the cent.
Result<Importe> restoFilas(const DesgloseCobro &d, int dpto, Importe total)
{
    // With a total of 50.00, a card row of 20.00 leaves 30.00, a discounts row of 4.60 leaves
    // 25.40, rounded to 25, and a cash row of 25.00 leaves zero. The order of the rows matters,
    // since the rounding applies to whatever is left at that point.
    Importe q = total;
    for (const FilaCobro &fila : d.filas) {
        const Importe importe = fila.valor();
        if (importe.isZero())
            break;
        const auto tipo = data::TipoFormaPago(codigoFila(fila), dpto);
        if (!tipo)
            return Result<Importe>::failureOf(tipo);
        switch (*tipo) {
        case data::Invitacion:
            q -= importe;
            break;
        case data::Descuentos:
            q = enterosPar(q - importe.redondea(2));
            break;
        case data::Efectivo:
        case data::Tarjeta:
        case data::Habitacion:
            q = (q - importe.redondea(2)).redondea(2);
            break;
        // A method of another type pays nothing here, so its amount stays in the remainder.
        default:
            break;
        }
    }
    return q;
}

// Exactly a cent either way, not any amount below it.
bool cuadra(Importe resto)
{
    return resto.isZero() || resto.abs() == Importe::fromUnits(100);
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

Result<Importe> TotalFilasCobro(
    const DesgloseCobro &d, const ContextoVenta &ctx, FuenteLineas &lineas)
{
    auto ls = lineas.lineas();
    if (!ls)
        return Result<Importe>::failureOf(ls);
    // Without lines there is nothing to reckon from, so the total already in the breakdown stands.
    if (ls->empty())
        return d.total;
    // On a copy: the check proposes no rows and keeps what the dialog shows.
    DesgloseCobro x = d;
    if (const Status st = TotalesDesglose(x, ctx, *ls); !st.ok())
        return Result<Importe>::failureOf(st);
    // Shown as a service, the tips stay out of the total, and the rows carry them.
    return ctx.servicioHestrava ? x.total + x.tips : x.total;
}

Result<CuadreFilas> CuadraFilasCobro(
    const DesgloseCobro &d, const ContextoVenta &ctx, FuenteLineas &lineas)
{
    using RC = Result<CuadreFilas>;
    const auto total = TotalFilasCobro(d, ctx, lineas);
    if (!total)
        return RC::failureOf(total);
    const auto resto = restoFilas(d, ctx.departamento, *total);
    if (!resto)
        return RC::failureOf(resto);
    // The second figure is the total less the remainder, not the sum of the rows, so it takes in
    // what a discounts row rounded away: 20.00 by card, 4.60 of discount and 25.00 in cash against
    // 50.00 give 50.00, not 49.60.
    return CuadreFilas { *total, *total - *resto, cuadra(*resto) };
}

Result<ResultadoComprobacion> CompruebaImportesCobro(
    DesgloseCobro &d, const ContextoVenta &ctx, FuenteLineas &lineas, OrigenComprobacion origen)
{
    const int dpto = ctx.departamento;
    const bool cobro = origen == OrigenComprobacion::Cobro;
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

    // The total again from the lines; the browser keeps the one it shows.
    if (cobro) {
        const auto total = TotalFilasCobro(d, ctx, lineas);
        if (!total)
            return R::failureOf(total);
        // Written back to the breakdown, so that the balance below and the caller both use the
        // refreshed total.
        d.total = *total;
    }

    ResultadoComprobacion res;
    int nSociedad = 0, nOtras = 0;
    for (FilaCobro &fila : d.filas) {
        const Importe importe = fila.valor();
        if (importe.isZero())
            break;
        // A row counts as a company payment only with the setting on, today active in the
        // department's calendar, a company method and EnFranjaHorariaB saying yes; otherwise it
        // counts among the others.
        bool sociedad = false;
        if (terminal::Param.lActivadoSociedad != QLatin1String("0")) {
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
        // The counters, not the last row's esAlbaran, settle the answer after the loop: a company
        // row and a cash row give 1 and 1, so it ends false.
        sociedad ? ++nSociedad : ++nOtras;

        if (!fila.tieneMetodo())
            fila.codigo = QStringLiteral("0");
    }
    // A delivery note through company payments only when every counted row is one.
    if (!(nSociedad > 0 && nOtras == 0))
        res.esAlbaran = false;

    const auto resto = restoFilas(d, dpto, d.total);
    if (!resto)
        return R::failureOf(resto);
    if (!cuadra(*resto)) {
        // esAlbaran is already decided here and travels with the refusal; ChequeaModificacion
        // keeps it even then.
        res.ok = false;
        return res;
    }
    if (common::ConvierteNumero(terminal::Param.PreFactura) != 0 && nR > 0 && nC > 0) {
        // A room row of 30.00 with a cash row of 20.00 is refused with its own notice when
        // PreFactura is "1" and either setting below is on. With another non-zero PreFactura, or
        // both settings off, it goes on with esAlbaran false.
        if (terminal::Param.PreFactura == QLatin1String("1")
            && (terminal::Param.lActivadoConexionVeriFactu != 0
                || terminal::Param.lFacturasSIIActivado != 0)) {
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
    // Rows without an amount are checked too, and a refusal does not end the loop, so a later
    // lookup can still turn the result into a failure.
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
        // Provisional: the PreFactura rule after the loop can turn it back to false. When neither
        // decides, esAlbaran stays unset and ChequeaModificacion keeps its earlier value.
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
    if (common::ConvierteNumero(terminal::Param.PreFactura) != 0
        && terminal::Param.lBrakumel == QLatin1String("0")) {
        // Rows count here by method, with or without an amount. A room row alone gives true; a
        // cash row beside it gives false, even where a credit method had set true.
        if (nHab > 0 && nCaja == 0)
            res.esAlbaran = true;
        else if (nCaja > 0)
            res.esAlbaran = false;
    }
    return res;
}

// Has to run before CompruebaPropinasCobro, as in ChequeaModificacion: a mark left on a row
// without an amount would pass there as the place of the tips.
bool DesmarcaPropinasSinImporte(DesgloseCobro &d)
{
    const bool hayTips = d.tips > Importe();
    for (FilaCobro &fila : d.filas)
        if (!hayTips || fila.valor().isZero())
            fila.tips = false;
    return true;
}

std::optional<AvisoCobro> CompruebaPropinasCobro(const DesgloseCobro &d)
{
    if (d.tips <= Importe())
        return std::nullopt;
    bool colocadas = false;
    for (int i = 0; i < kFilasCobro; ++i) {
        const FilaCobro &fila = d.filas[size_t(i)];
        if (fila.tips)
            colocadas = true;
        // Returning from inside the loop puts this refusal ahead of the one for missing marks; the
        // row number shown counts from 1.
        if (fila.descripcion.isEmpty() && fila.valor() > Importe())
            return AvisoCobro {
                QStringLiteral("No ha especificado el tipo de pago %1...").arg(i + 1),
                QStringLiteral("Error")
            };
    }
    if (!colocadas)
        return AvisoCobro { QStringLiteral(
                                "No ha especificado a que forma de pago se cargan los Tips..."),
            QStringLiteral("Error") };
    return std::nullopt;
}

// Amounts of 20, 0 and 10 return index 2, counted from 0, while empty rows at the end are no gap.
// The balance walk stops at the first empty row, so it would leave that 10 out.
std::optional<int> FilaTrasHuecoCobro(const DesgloseCobro &d)
{
    bool hueco = false;
    for (int i = 0; i < kFilasCobro; ++i) {
        const bool vacia = d.filas[size_t(i)].valor().isZero();
        if (hueco && !vacia)
            return i;
        hueco = hueco || vacia;
    }
    return std::nullopt;
}

} // namespace kuz::charging
