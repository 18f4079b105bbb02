/*
 * Works out how much of a set of lines is food, drink or other, in fractions that are rounded only
 * at set points. One formula, termino, gives a line's contribution; parteFigura adds the
 * contributions up for a known VAT figure, and parte first reads that figure from the department.
 * PartesNetas::parte does the net sum with its own loop and remembered terms, so a change to the
 * net rule in parteFigura has to be made there as well.
 */
#include "data/cobro/PartesLineas.h"

#include "data/lookups/Departamentos.h"
#include "data/lookups/Productos.h"
#include "platform/core/Fraccion.h"

#include <bit>
#include <optional>

namespace kuz::data {

using platform::Importe;
using platform::Result;
using Q = platform::Fraccion;

namespace {

// ConIva brings a line to its amount with VAT and ignores the discount; Neto takes the VAT out and
// lets the discount apply.
enum class Base { ConIva, Neto };

// What one line adds to a share of the fraction `fr` of it.
Q termino(const LineaCobro &l, double fr, const Q &f, bool ivaIncluido, Base base, const Q &factor,
    bool conDto, bool redondeaLinea)
{
    Q importe = Q(l.importe) * Q::deReal(l.unidades);
    if (base == Base::ConIva) {
        // Here the VAT figure is a rate such as 0.10, so 1 is added to it. A line of 9.99 becomes
        // 10.989, rounded to 10.99 before the share is taken; a 0.6 share is then 6.594, or 6.59
        // to the cent.
        if (!ivaIncluido)
            importe = Q(((f + Q(qint64(1))) * importe).redondea(2));
    } else {
        // Here the figure is a gross-up such as 1.10: 11.00 comes to 10.00 net, and a 10 %
        // discount leaves 9.00. Prices without VAT are net already and skip the division.
        if (ivaIncluido)
            importe = importe / f;
        if (conDto)
            importe = importe * factor;
    }
    const Q share = Q::deReal(fr) * importe;
    return redondeaLinea ? Q(share.redondea(2)) : share;
}

const QVariant &porDe(const LineaCobro &l, data::ParteProducto tipo)
{
    return tipo == data::ParteProducto::Comida ? l.porComida
        : tipo == data::ParteProducto::Bebida  ? l.porBebida
                                               : l.porOtros;
}

// The part left after the discount: 10 gives 0.9, 0 gives 1, and a negative percentage gives more
// than 1.
Q factorDto(double descuento)
{
    const Q cien(qint64(100));
    return (cien - Q::deReal(descuento)) / cien;
}

// `iva` carries two meanings told apart by size: above 1 it is a gross-up and prices include VAT,
// otherwise it is a rate to be added. One line whose share cannot be read fails the whole sum.
// `todasConDto` overrides the lines' noAplicaDto mark.
platform::Result<Importe> parteFigura(const LineasPartes &lineas, double iva,
    data::ParteProducto tipo, Base base, double descuento, bool redondeaLinea,
    bool todasConDto = false)
{
    const Q f = Q::deReal(iva);
    const bool ivaIncluido = iva > 1;
    const Q factor = factorDto(descuento);
    Q suma;
    for (const LineaCobro &l : lineas) {
        auto fr = data::FraccionDeParte(tipo, l.tipo, porDe(l, tipo));
        if (!fr.ok())
            return platform::Result<Importe>::failureOf(fr);
        suma = suma
            + termino(
                l, *fr, f, ivaIncluido, base, factor, todasConDto || !l.noAplicaDto, redondeaLinea);
    }
    return suma.redondea(4);
}

platform::Result<Importe> parte(const LineasPartes &lineas, int departamento,
    data::ParteProducto tipo, Base base, double descuento, bool redondeaLinea)
{
    auto iva = data::DevuelveIva(departamento, false);
    if (!iva.ok())
        return platform::Result<Importe>::failureOf(iva);
    return parteFigura(lineas, *iva, tipo, base, descuento, redondeaLinea);
}

} // namespace

PartesNetas::PartesNetas(double iva, ReglaPartes regla)
    : m_iva(iva)
    , m_regla(regla)
{ }

// Multiplying before each XOR makes the order of the fields count. A collision costs time only,
// since the map still compares whole keys.
size_t PartesNetas::HashClave::operator()(const Clave &c) const
{
    size_t h = std::hash<quint64>()(c.fr);
    for (const quint64 v : { c.importe, c.unidades, c.descuento, quint64(c.conDto) })
        h = h * 1000003u ^ std::hash<quint64>()(v);
    return h;
}

platform::Result<Importe> PartesNetas::parte(
    const LineasPartes &lineas, data::ParteProducto tipo, double descuento)
{
    // The same rule as ImporteParteNeta, each line's term taken from the lines seen before with
    // the same share, price, units and discount. Terms rounded to the cent sum exactly as whole
    // ten-thousandths.
    const bool todasConDto = m_regla == ReglaPartes::Tiquet;
    const bool redondeaLinea = todasConDto || tipo != data::ParteProducto::Comida;
    // The same key has a different term with and without rounding, so the two kinds live in
    // separate maps. The VAT figure is not in the key because it is fixed for the object, nor is
    // the kind, which acts only through `fr` and the choice of map.
    std::unordered_map<Clave, Q, HashClave> &vistos = m_terminos[redondeaLinea ? 1 : 0];
    const Q f = Q::deReal(m_iva);
    const bool ivaIncluido = m_iva > 1;
    // Worked out at the first term not yet remembered; a call that finds all its terms never needs
    // it.
    std::optional<Q> factor;
    Q suma;
    qint64 diezmilesimas = 0;
    for (const LineaCobro &l : lineas) {
        auto fr = data::FraccionDeParte(tipo, l.tipo, porDe(l, tipo));
        if (!fr.ok())
            return platform::Result<Importe>::failureOf(fr);
        const bool conDto = todasConDto || !l.noAplicaDto;
        const Clave k { std::bit_cast<quint64>(*fr), quint64(l.importe.units()),
            std::bit_cast<quint64>(l.unidades), std::bit_cast<quint64>(descuento), conDto };
        auto it = vistos.find(k);
        if (it == vistos.end()) {
            if (!factor)
                factor = factorDto(descuento);
            it = vistos
                     .emplace(k,
                         termino(
                             l, *fr, f, ivaIncluido, Base::Neto, *factor, conDto, redondeaLinea))
                     .first;
        }
        // A rounded term of 2.35 adds 23500 in integers, which spares the fraction sum. Unrounded
        // terms can have more than four decimals and must be summed as fractions, then rounded
        // once.
        if (redondeaLinea)
            diezmilesimas += it->second.redondea(4).units();
        else
            suma = suma + it->second;
    }
    return redondeaLinea ? Importe::fromUnits(diezmilesimas) : suma.redondea(4);
}

// Rounding per line shows in the result: three lines of 1.00 net with a 0.333 share give 0.999 as
// food under Lineas, but 0.99 as drink, or as any kind under Tiquet.
platform::Result<Importe> ImporteParteNeta(const LineasPartes &lineas, data::ParteProducto tipo,
    double iva, double descuento, ReglaPartes regla)
{
    if (regla == ReglaPartes::Tiquet)
        return parteFigura(lineas, iva, tipo, Base::Neto, descuento, true, true);
    return parteFigura(
        lineas, iva, tipo, Base::Neto, descuento, tipo != data::ParteProducto::Comida);
}

// The unnamed discount keeps the signature that callers taking this function by pointer expect; 0
// is passed on in its place.
platform::Result<Importe> ImporteComidaLineasIva(
    const LineasPartes &lineas, int departamento, double)
{
    return parte(lineas, departamento, data::ParteProducto::Comida, Base::ConIva, 0, true);
}

platform::Result<Importe> ImporteBebidaLineasIva(
    const LineasPartes &lineas, int departamento, double)
{
    return parte(lineas, departamento, data::ParteProducto::Bebida, Base::ConIva, 0, true);
}

platform::Result<Importe> ImporteOtrosLineasIva(
    const LineasPartes &lineas, int departamento, double)
{
    return parte(lineas, departamento, data::ParteProducto::Otros, Base::ConIva, 0, true);
}

// The last argument is false for food alone, so its shares are summed unrounded; the drink and
// other versions below pass true.
platform::Result<Importe> ImporteComidaLineas(
    const LineasPartes &lineas, int departamento, double descuento)
{
    return parte(lineas, departamento, data::ParteProducto::Comida, Base::Neto, descuento, false);
}

platform::Result<Importe> ImporteBebidaLineas(
    const LineasPartes &lineas, int departamento, double descuento)
{
    return parte(lineas, departamento, data::ParteProducto::Bebida, Base::Neto, descuento, true);
}

platform::Result<Importe> ImporteOtrosLineas(
    const LineasPartes &lineas, int departamento, double descuento)
{
    return parte(lineas, departamento, data::ParteProducto::Otros, Base::Neto, descuento, true);
}

} // namespace kuz::data
