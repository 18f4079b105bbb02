// The page bill's line body: one row per group of the table's lines, the rows meant for text
// printers in the print file instead, and the two running totals the totals read.
#include "printing/bill/PreticketNuevoEstado.h"

#include "common/Texto.h"
#include "common/Traduce.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "printing/bill/CalculosPago.h"
#include "printing/bill/PreticketNuevoPiezas.h"
#include "printing/page/ImpresionPagina.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

namespace kuz::printing::bill {

using platform::Importe;
using platform::Result;
using platform::Status;
using namespace nuevo;

namespace {

// Units count as fractional when the terminal writes them with a decimal comma.
bool fraccional(double q)
{
    return common::TextoDeValor(QVariant(q)).contains(u',');
}

// A text row of the print file: composed whole, converted, the conversion's NUL kept.
void filaTexto(EstadoPreticketNuevo &e, const QString &fila)
{
    e.texto.linea(e.texto.oem(fila));
}

// The row of a bill with several groups (and of fractional units): units at 0.2, the first 20
// characters of the description at 0.8, the price ending at 5.5 and `importe` at 6.8, each
// moved or cut where the face is wider (FilaArticulo).
void filaVarias(DispositivoPagina &d, const QString &uds, const QString &desc, Importe p,
    const QString &importe)
{
    nuevo::FilaArticulo(d, uds, desc.left(20), F(p), 5.5, importe, 6.8);
}

// An invitation made with the invitation key: "INVITACION" where the price and amount go.
void filaInvitacion(DispositivoPagina &d, const QString &uds, const QString &desc)
{
    nuevo::FilaArticulo(d, uds, desc.left(20), QString(), 5.5, QStringLiteral("INVITACION"), 6.8);
}

} // namespace

Status CuerpoPreticketNuevo(EstadoPreticketNuevo &e)
{
    DispositivoPagina &d = *e.pagina;
    const bool inviCoste = terminal::activo(terminal::Param.lInviCoste);
    const bool h5000 = terminal::activo(terminal::Param.lImpH5000);
    const bool cursos = terminal::Param.lPonOrdenPlatosxArticulo != 0;
    const bool varias = e.lineas.agrupadas.size() > 1;
    const bool sinPrecio0 = terminal::Param.lNoImprimirPrecio0 == QLatin1String("1");
    const bool botonInvi = terminal::activo(terminal::Param.lBotonInvi);
    const double f = e.nFactorIva;
    const Importe totalMesa = e.lLeeDeTemporal ? e.cobro.total : e.venta.total;
    // Under a discount each line's amount after its share of it, worked out on the total as
    // the charge takes it, so that the lines add up to the total the bill prints.
    std::vector<Importe> descontadas;
    e.nTotalDescontado.reset();
    if (e.nDto > 0 || !e.nDtoClub.isZero()) {
        const auto pct = PorcentajesComidaBebida(e.cobro.captionComida, e.cobro.captionBebida);
        if (!pct.ok())
            return Status::failureOf(pct);
        auto cuenta = LineasCuentaDescontada(
            e.lineas.agrupadas, e.nDto, e.nDtoClub, f, pct->comida, pct->bebida);
        if (!cuenta.ok())
            return Status::failureOf(cuenta);
        descontadas = cuenta->lineas;
    }
    size_t indice = 0;

    for (const LineaAgrupada &l : e.lineas.agrupadas) {
        const Importe descontada = descontadas.empty() ? Importe() : descontadas[indice];
        ++indice;
        QString desc = l.desc.toString();
        if (desc.isEmpty()) {
            auto nombre = data::DescripcionProducto(l.categoria, l.codigo);
            if (!nombre.ok())
                return Status::failureOf(nombre);
            desc = *nombre;
        }
        const QString cDescLinea = desc.left(30).leftJustified(30, u' ');

        if (inviCoste) {
            e.nFormaPagoMesa = e.primera().value(QStringLiteral("Fp0")).toInt();
            auto tipo = data::TipoFormaPago(e.nFormaPagoMesa, e.venta.codDpto);
            if (!tipo.ok())
                return Status::failureOf(tipo);
            e.nTipoFormaPago = *tipo;
        }

        // Under course order the group's first position is its course.
        const int orden = l.primero;
        if (cursos && orden != e.nOrdenAnterior) {
            QString cabecera = QStringLiteral("*******  Orden:") + QString::number(orden);
            ImprimeTexto(d, common::Traduce(cabecera, terminal::lIdiomaActual), QStringLiteral("I"),
                0, true);
        }
        if (l.sinPrecio) {
            if (cursos)
                e.nOrdenAnterior = orden;
            continue;
        }

        const double q = l.sumaUnidades;
        const Importe p = l.importe;
        const bool invitacion = inviCoste && e.nTipoFormaPago == data::Invitacion;
        const bool aCoste = invitacion && e.lLeeDeTemporal;

        // The net sum.
        if (f > 1 && !aCoste) {
            e.nTotalNeto += EntreFactor(p.multiplica(q), f);
        } else if (f > 1) {
            auto coste = data::CosteCopaProducto(l.categoria, l.codigo);
            if (!coste.ok())
                return Status::failureOf(coste);
            e.nCosteUnidad = *coste;
            auto libre = data::EsPrecioLibre(l.categoria, l.codigo);
            if (!libre.ok())
                return Status::failureOf(libre);
            if (terminal::activo(terminal::Param.lInvitacionSinIva) || !e.nCosteUnidad.isZero()
                || !*libre) {
                e.nTotalNeto += e.nCosteUnidad.multiplica(q, 2);
            } else {
                e.nCosteUnidad = p;
                e.nTotalNeto += p.multiplica(q, 2);
            }
        } else if (invitacion) {
            auto coste = data::CosteCopaProducto(l.categoria, l.codigo);
            if (!coste.ok())
                return Status::failureOf(coste);
            e.nCosteUnidad = *coste;
            if (!e.nCosteUnidad.isZero()) {
                e.nTotalNeto += e.nCosteUnidad.multiplica(q, 2);
            } else {
                e.nCosteUnidad = p;
                e.nTotalNeto += p.multiplica(q);
            }
        } else {
            e.nTotalNeto += p.multiplica(q, 2);
        }

        // A line at cost prints its cost, never an amount after the discounts.
        if (!descontadas.empty() && !aCoste) {
            e.nImporteConDto = descontada;
            e.nTotalDescontado = e.nTotalDescontado.value_or(Importe()) + descontada;
        }

        const QString uds = F(q, "#0");
        const QString importe = F(p.multiplica(q, 2));
        if (!fraccional(q)) {
            if (h5000) {
                filaTexto(e,
                    A(uds, "I", 3) + u' ' + cDescLinea.left(25) + QStringLiteral("  ")
                        + A(F(p), "I", 6) + u' ' + A(importe, "D", 6));
            } else if (aCoste) {
                filaTexto(e,
                    A(uds, "I", 3) + u' ' + cDescLinea + A(F(e.nCosteUnidad), "D", 6) + u' '
                        + A(F(e.nCosteUnidad.multiplica(q, 2)), "D", 6));
            } else if (!varias && q != 0) {
                // The one row of a bill prints whatever its flags, in full.
                nuevo::FilaArticulo(d, uds, cDescLinea, F(p), 5.5,
                    e.nImporteConDto.isZero() ? importe : F(e.nImporteConDto), 6.4);
            } else if (q == 0) {
                // A booked and cancelled product reaches only a table worth nothing.
                if (totalMesa.isZero() && !varias)
                    filaTexto(e,
                        A(uds, "I", 3) + u' ' + cDescLinea + A(F(p), "I", 6) + u' '
                            + A(importe, "D", 6));
                else if (totalMesa.isZero())
                    filaTexto(e,
                        A(uds, "D", 4) + u' ' + cDescLinea + QStringLiteral("  ") + A(F(p), "D", 6)
                            + u' ' + A(importe, "D", 7));
            } else if (sinPrecio0 && p.isZero()) {
                if (l.tipoCargo == QLatin1String("I") && botonInvi)
                    filaInvitacion(d, uds, cDescLinea);
            } else if (l.tipoCargo == QLatin1String("I") && botonInvi) {
                filaInvitacion(d, uds, cDescLinea);
            } else if (l.noAplicaDto == 0 && !e.nImporteConDto.isZero()) {
                filaVarias(d, uds, cDescLinea, p, F(e.nImporteConDto));
            } else {
                auto noImprimir = data::ProductoNoImprimir(l.categoria, l.codigo);
                if (!noImprimir.ok())
                    return Status::failureOf(noImprimir);
                if (!*noImprimir)
                    filaVarias(d, uds, cDescLinea, p, importe);
            }
        } else if (invitacion) {
            // The cost of the product, also where the line is not valued at it.
            auto coste = data::CosteCopaProducto(l.categoria, l.codigo);
            if (!coste.ok())
                return Status::failureOf(coste);
            filaTexto(e,
                A(uds, "D", 3) + u' ' + cDescLinea + QStringLiteral("  ") + A(F(*coste), "D", 6)
                    + u' ' + A(F(coste->multiplica(q, 2)), "D", 7));
        } else {
            filaVarias(d, F(q, "0.0"), cDescLinea, p, importe);
        }

        e.nTotalBruto = (e.nTotalBruto + (aCoste ? e.nCosteUnidad : p).multiplica(q)).redondea(2);
        if (cursos)
            e.nOrdenAnterior = orden;
    }
    return EstadoPagina(d);
}

} // namespace kuz::printing::bill
