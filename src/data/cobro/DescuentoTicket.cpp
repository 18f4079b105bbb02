/*
 * Applies a ticket's percentage discount and its club amount, both to the total and to the lines.
 * The total is worked out in exact fractions and rounded at fixed steps. The lines get their
 * reductions through RepartoImporte, weighted by their amounts. CuentaConDescuentos joins the two
 * paths: it discounts the lines, computes the total with the club amount, then takes the
 * difference out of the lines. PartesClubLineas prepares the food and drink split which that last
 * step uses.
 */
#include "data/cobro/DescuentoTicket.h"

#include "data/cobro/RepartoImporte.h"

#include <algorithm>
#include <numeric>

namespace kuz::data {

using platform::Importe;

using platform::Fraccion;

Fraccion NetoDescontadoExacto(Fraccion neto, Importe pct, Importe club)
{
    const Fraccion cien(qint64(100));
    // A positive percentage comes off first and is rounded before the club amount is subtracted:
    // 50 at 10 % with club 5 gives 45, then 40. Otherwise the club amount comes off first, so a
    // negative percentage raises what is left: 100 less 10 at -10 % gives 99.
    if (pct > Importe())
        return Fraccion((neto - Fraccion((Fraccion(pct) * neto / cien).redondea())).redondea())
            - Fraccion(club);
    return (neto - Fraccion(club)) * (cien - Fraccion(pct)) / cien;
}

Importe NetoDescontado(Importe neto, Importe pct, Importe club)
{
    return NetoDescontadoExacto(Fraccion(neto), pct, club).redondea(Importe::kDecimales);
}

Importe TotalDescontado(Importe neto, Importe pct, Importe club, double factor)
{
    Fraccion a = NetoDescontadoExacto(Fraccion(neto), pct, club);
    if (pct > Importe())
        a = Fraccion(a.redondea());
    return (a * Fraccion::deReal(factor)).redondea();
}

Importe DescuentoTicket(Importe total, Importe pct)
{
    return total.porcentaje(pct).redondea(2);
}

std::vector<Importe> RepartoDescuento(
    const std::vector<Importe> &lineas, const std::vector<bool> &aplica, Importe descuento)
{
    // Lines that take no discount keep weight zero: with 20, 30 and an excluded 10, a discount of
    // 5 leaves 18, 27 and 10.
    std::vector<Importe> pesos(lineas.size());
    for (size_t i = 0; i < lineas.size(); ++i)
        if (aplica.at(i))
            pesos[i] = lineas[i];
    const std::vector<Importe> partes = RepartoImporte(descuento, pesos);
    std::vector<Importe> out = lineas;
    for (size_t i = 0; i < lineas.size(); ++i)
        out[i] -= partes[i];
    return out;
}

std::vector<Importe> LineasConDescuento(
    const std::vector<Importe> &lineas, const std::vector<bool> &aplica, Importe pct)
{
    Importe base;
    for (size_t i = 0; i < lineas.size(); ++i)
        if (aplica.at(i))
            base += lineas[i];
    // The percentage is rounded once on the sum, not line by line, so the lines' cents cannot
    // drift from the ticket's discount.
    return RepartoDescuento(lineas, aplica, DescuentoTicket(base, pct));
}

Importe BaseDeParte(const std::vector<Importe> &importes, const std::vector<double> &fracciones,
    Importe pct, double factor)
{
    const Fraccion cien(qint64(100));
    const Fraccion k = (cien - Fraccion(pct)) / cien;
    Fraccion suma;
    for (size_t i = 0; i < importes.size(); ++i) {
        Fraccion a(importes[i]);
        if (factor > 1)
            a = a / Fraccion::deReal(factor);
        // Each line is rounded before it is added. An amount of 22 at factor 1.10, with 10 % off
        // and fraction 0.5, adds 20 x 0.9 x 0.5 = 9.
        suma = suma + Fraccion((a * k * Fraccion::deReal(fracciones.at(i))).redondea());
    }
    return suma.redondea(Importe::kDecimales);
}

PartesClub PartesDeClub(Importe club, Importe pctComida, Importe pctBebida, Importe socioComida)
{
    PartesClub partes;
    if (club.isZero())
        return partes;
    if (!(pctBebida > Importe())) {
        partes.comida = club;
        return partes;
    }
    // The food part is capped at the club amount and drink takes the rest, so the two add up to
    // it: club 8 with a food share of 5 gives 5 and 3, with 12 gives 8 and 0.
    if (pctComida > Importe())
        partes.comida = std::min(socioComida, club);
    partes.bebida = club - partes.comida;
    return partes;
}

std::vector<Importe> LineasConClub(const std::vector<Importe> &lineas,
    const std::vector<bool> &aplica, const std::vector<double> &comida,
    const std::vector<double> &bebida, Importe quita, const PartesClub &partes)
{
    std::vector<Importe> out = lineas;
    if (quita.isZero() || lineas.empty())
        return out;
    Importe conDto;
    for (size_t i = 0; i < lineas.size(); ++i)
        if (aplica.at(i))
            conDto += lineas[i];
    const bool alguna = !conDto.isZero();
    // Only the ratio of the parts matters here: 5.50 over parts 3 and 2 splits into 3.30 and 2.20.
    // Both passes weigh the original lines, not those already reduced.
    const std::vector<Importe> porParte = RepartoImporte(quita, { partes.comida, partes.bebida });
    for (size_t k = 0; k < 2; ++k) {
        const std::vector<double> &fraccion = k == 0 ? comida : bebida;
        std::vector<Importe> pesos(lineas.size());
        Importe conPeso;
        for (size_t i = 0; i < lineas.size(); ++i) {
            if (aplica.at(i))
                pesos[i] = lineas[i].multiplica(fraccion.at(i));
            conPeso += pesos[i];
        }
        // When the weights of a part add up to zero, whole line amounts replace them, from the
        // lines that take discounts or, if those sum to zero, from all of them.
        if (conPeso.isZero())
            for (size_t i = 0; i < lineas.size(); ++i)
                pesos[i] = aplica.at(i) || !alguna ? lineas[i] : Importe();
        const std::vector<Importe> r = RepartoImporte(porParte[k], pesos);
        for (size_t i = 0; i < lineas.size(); ++i)
            out[i] -= r[i];
    }
    return out;
}

PartesClub PartesClubLineas(const std::vector<LineaDescuento> &lineas, Importe pct, Importe club,
    Importe pctComida, Importe pctBebida, double factor)
{
    Importe socioComida;
    // The food share is computed only in the case where PartesDeClub reads it, with both
    // percentages positive.
    if (!club.isZero() && pctBebida > Importe() && pctComida > Importe()) {
        std::vector<Importe> importes;
        std::vector<double> fracciones;
        for (const LineaDescuento &l : lineas) {
            if (!l.aplica)
                continue;
            importes.push_back(l.importe);
            fracciones.push_back(l.comida);
        }
        socioComida
            = BaseDeParte(importes, fracciones, pct, factor).porcentaje(pctComida.toDouble(), 2);
    }
    return PartesDeClub(club, pctComida, pctBebida, socioComida);
}

CuentaDescontada CuentaConDescuentos(
    const std::vector<LineaDescuento> &lineas, Importe pct, const PartesClub &partes, double factor)
{
    std::vector<Importe> importes;
    std::vector<bool> aplica;
    std::vector<double> comida, bebida;
    for (const LineaDescuento &l : lineas) {
        importes.push_back(l.importe.redondea(2));
        aplica.push_back(l.aplica);
        comida.push_back(l.comida);
        bebida.push_back(l.bebida);
    }
    CuentaDescontada c;
    c.lineas = LineasConDescuento(importes, aplica, pct);
    c.total = std::accumulate(c.lineas.begin(), c.lineas.end(), Importe());
    const Importe club = partes.comida + partes.bebida;
    if (club.isZero() || lineas.empty())
        return c;
    // What the total charges for the lines: their net, to the cent as it is summed where prices
    // hold VAT; else the lines that take discounts, those that take none added after.
    const bool incluido = factor > 1;
    const Fraccion f = Fraccion::deReal(factor);
    Importe neto, fuera;
    for (const LineaDescuento &l : lineas) {
        if (incluido)
            neto = (Fraccion(neto) + Fraccion(l.importe) / f).redondea();
        else if (l.aplica)
            neto += l.importe;
        else
            fuera += l.importe;
    }
    Fraccion a = NetoDescontadoExacto(Fraccion(neto), pct, club) + Fraccion(fuera);
    if (pct > Importe())
        a = Fraccion(a.redondea());
    const Importe cobrado = incluido ? (a * f).redondea() : a.redondea(Importe::kDecimales);
    // The difference carries the club amount in the terms of the lines, plus any rounding gap. A
    // line of 110 at factor 1.10, with 10 % off and club 5, stands at 99; the total is (100 - 10 -
    // 5) x 1.10 = 93.50, so 5.50 comes off.
    c.lineas = LineasConClub(c.lineas, aplica, comida, bebida, c.total - cobrado, partes);
    c.total = cobrado;
    return c;
}

} // namespace kuz::data
