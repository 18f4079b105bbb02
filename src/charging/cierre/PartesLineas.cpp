/*
 * Adds up how much of a set of lines is food, drink or other, with VAT or net of it. The exported
 * functions choose the kind, the base, the discount and the rounding, and parteFigura does the sum
 * in fractions. Those given a department first look up its VAT figure through `parte`; a failed
 * lookup or share ends the sum as a failure.
 */
#include "charging/cierre/PartesLineas.h"

#include "data/lookups/Departamentos.h"
#include "data/lookups/Productos.h"
#include "platform/core/Fraccion.h"

namespace kuz::data {

using platform::Importe;
using platform::Result;
using Q = platform::Fraccion;

namespace {

enum class Base { ConIva, Neto };

Result<Importe> parteFigura(const LineasPartes &lineas, double iva, ParteProducto tipo, Base base,
    double descuento, bool redondeaLinea, bool todasConDto = false)
{
    const Q f = Q::deReal(iva);
    const bool ivaIncluido = iva > 1;
    const Q cien(qint64(100));
    const Q factor = (cien - Q::deReal(descuento)) / cien;
    Q suma;
    for (const charging::LineaCobro &l : lineas) {
        const QVariant &por = tipo == ParteProducto::Comida ? l.porComida
            : tipo == ParteProducto::Bebida                 ? l.porBebida
                                                            : l.porOtros;
        auto fr = FraccionDeParte(tipo, l.tipo, por);
        if (!fr.ok())
            return Result<Importe>::failureOf(fr);
        Q importe = Q(l.importe) * Q::deReal(l.unidades);
        // The figure with VAT takes no discount: `descuento` counts in the net branch alone.
        if (base == Base::ConIva) {
            if (!ivaIncluido)
                importe = Q(((f + Q(qint64(1))) * importe).redondea(2));
        } else {
            if (ivaIncluido)
                importe = importe / f;
            if (todasConDto || !l.noAplicaDto)
                importe = importe * factor;
        }
        const Q share = Q::deReal(*fr) * importe;
        // Where the rounding falls changes the sum: three shares of 0.333 make 0.99 rounded by
        // line and 0.999 otherwise.
        suma = suma + (redondeaLinea ? Q(share.redondea(2)) : share);
    }
    return suma.redondea(4);
}

Result<Importe> parte(const LineasPartes &lineas, int departamento, ParteProducto tipo, Base base,
    double descuento, bool redondeaLinea)
{
    auto iva = DevuelveIva(departamento, false);
    if (!iva.ok())
        return Result<Importe>::failureOf(iva);
    return parteFigura(lineas, *iva, tipo, base, descuento, redondeaLinea);
}

} // namespace

Result<Importe> ImporteParteNeta(
    const LineasPartes &lineas, ParteProducto tipo, double iva, double descuento, ReglaPartes regla)
{
    // The ticket's rule also discounts the lines marked `noAplicaDto` and rounds food by line;
    // without it, food stays unrounded until the sum.
    if (regla == ReglaPartes::Tiquet)
        return parteFigura(lineas, iva, tipo, Base::Neto, descuento, true, true);
    return parteFigura(lineas, iva, tipo, Base::Neto, descuento, tipo != ParteProducto::Comida);
}

// The unnamed last argument is ignored, so a caller's discount does not change the result.
Result<Importe> ImporteComidaLineasIva(const LineasPartes &lineas, int departamento, double)
{
    return parte(lineas, departamento, ParteProducto::Comida, Base::ConIva, 0, true);
}

Result<Importe> ImporteBebidaLineasIva(const LineasPartes &lineas, int departamento, double)
{
    return parte(lineas, departamento, ParteProducto::Bebida, Base::ConIva, 0, true);
}

Result<Importe> ImporteOtrosLineasIva(const LineasPartes &lineas, int departamento, double)
{
    return parte(lineas, departamento, ParteProducto::Otros, Base::ConIva, 0, true);
}

Result<Importe> ImporteComidaLineas(const LineasPartes &lineas, int departamento, double descuento)
{
    return parte(lineas, departamento, ParteProducto::Comida, Base::Neto, descuento, false);
}

Result<Importe> ImporteBebidaLineas(const LineasPartes &lineas, int departamento, double descuento)
{
    return parte(lineas, departamento, ParteProducto::Bebida, Base::Neto, descuento, true);
}

Result<Importe> ImporteOtrosLineas(const LineasPartes &lineas, int departamento, double descuento)
{
    return parte(lineas, departamento, ParteProducto::Otros, Base::Neto, descuento, true);
}

} // namespace kuz::data
