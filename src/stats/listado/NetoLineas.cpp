/*
 * Works out what sale lines come to: less their discount, as charged, with VAT, and net of it. The
 * free functions each handle one amount or one column, while NetoLineas rounds a whole listing so
 * that its rows still add up. Its anade only gathers unrounded amounts by VAT figure and row;
 * netos does the division and the sharing out of cents afresh on each call, and total sums that
 * result. Amounts should therefore go in unrounded, and netos be read once the last line is in.
 */
#include "stats/listado/NetoLineas.h"

#include "data/lookups/Departamentos.h"

#include <algorithm>

namespace kuz::stats {

using platform::Importe;
using platform::Result;

Importe ConDescuento(Importe bruto, double dto)
{
    // A zero or negative percentage leaves the amount untouched, so a discount can't raise a
    // price.
    return dto > 0 ? bruto - bruto.porcentaje(dto) : bruto;
}

Importe Cobrado(const std::optional<Importe> &cobrado, Importe bruto, double dto)
{
    // A stored charge of 0 still counts as present; only a missing one falls back to the
    // percentage.
    return cobrado ? *cobrado : ConDescuento(bruto, dto);
}

std::optional<Importe> CobradoLeido(const QVariant &valor)
{
    if (valor.isNull())
        return std::nullopt;
    // A value that can't be read as an amount is treated like NULL, so the caller falls back
    // instead of failing.
    auto leido = Importe::fromVariant(valor);
    return leido.ok() ? std::optional<Importe>(*leido) : std::nullopt;
}

std::optional<Importe> CobradoSinCombinado(
    const QVariant &valor, Importe combinado, double unidades, double dto)
{
    auto cobrado = CobradoLeido(valor);
    // The mixer's share gets the line's own discount: 3 units at 1,50 less 10 % take 4,05 off the
    // charge. With no stored charge the result stays empty.
    if (cobrado && !combinado.isZero())
        *cobrado -= ConDescuento(combinado.multiplica(unidades), dto);
    return cobrado;
}

QString SumaCobrada(const QString &columna)
{
    const QString entera = columna == u"MiComidaCobrada" ? QStringLiteral("MiComida")
        : columna == u"MiBebidaCobrada"                  ? QStringLiteral("MiBebida")
        : columna == u"MiOtrosCobrado"                   ? QStringLiteral("MiOtros")
                                                         : QStringLiteral("MiTotal");
    // COUNT(%1) skips NULLs, so equality with COUNT(*) means the whole group has the value. In a
    // mixed group the gaps are filled from the whole amount, but only if no gap has a discount.
    // Without an ELSE, the remaining cases give NULL.
    return QStringLiteral("CASE WHEN COUNT(%1) = COUNT(*) THEN SUM(%1) WHEN COUNT(%1) > 0 AND "
                          "COUNT(CASE WHEN %1 IS NULL AND COALESCE(Dto, 0) <> 0 THEN 1 END) = 0 "
                          "THEN SUM(COALESCE(%1, %2)) END")
        .arg(columna, entera);
}

Importe ConIvaDeLinea(Importe linea, double f, int decimales)
{
    // With f = 0,10 a line of 10,00 becomes 11,00; with f = 1,10 it stays 10,00.
    return f > 1 ? linea.redondea(decimales) : linea.multiplica(1 + f, decimales);
}

Importe CobradoConIva(const std::optional<Importe> &guardado, Importe cobrado, double f)
{
    return guardado ? *guardado : ConIvaDeLinea(cobrado, f);
}

Importe NetoDeBruto(Importe bruto, double f)
{
    return f > 1 ? bruto.divide(f, 2) : bruto.redondea(2);
}

Result<double> FigurasIva::de(int departamento)
{
    if (const auto f = m_figuras.find(departamento); f != m_figuras.end())
        return f->second;
    const auto leida = data::DevuelveIva(departamento, false);
    // Only a figure that was read is kept; after a failure the next call for that department asks
    // again.
    if (leida.ok())
        m_figuras.emplace(departamento, *leida);
    return leida;
}

void NetoLineas::anade(size_t fila, Importe bruto, double f)
{
    // Every figure at or below 1 leaves the amounts as they are: one group.
    const double factor = f > 1 ? f : 1;
    Grupo *grupo = nullptr;
    for (Grupo &g : m_grupos)
        if (g.f == factor)
            grupo = &g;
    if (!grupo)
        grupo = &m_grupos.emplace_back(Grupo { factor, {} });
    // Rows may arrive in any order, and the ones skipped are filled with zero amounts.
    if (grupo->brutos.size() <= fila)
        grupo->brutos.resize(fila + 1);
    grupo->brutos[fila] += bruto;
    m_filas = std::max(m_filas, fila + 1);
}

std::vector<Importe> NetoLineas::netos() const
{
    constexpr qint64 kCentimo = Importe::kEscala / 100;
    std::vector<Importe> netos(m_filas);
    for (const Grupo &g : m_grupos) {
        Importe suma;
        for (const Importe b : g.brutos)
            suma += b;
        // Each row's own net to the ten-thousandth, cut down to the cent; what the cut left.
        const size_t n = g.brutos.size();
        std::vector<qint64> centimos(n), resto(n);
        qint64 repartido = 0;
        for (size_t i = 0; i < n; ++i) {
            const qint64 u = (g.f > 1 ? g.brutos[i].divide(g.f) : g.brutos[i]).units();
            qint64 c = u / kCentimo;
            // Integer division cuts towards zero, so negatives are moved down one cent: -150 units
            // give -2 cents and a remainder of 50. Remainders are thus never negative and returns
            // can be ranked beside sales.
            if (u % kCentimo != 0 && u < 0)
                --c;
            centimos[i] = c;
            resto[i] = u - c * kCentimo;
            repartido += c;
        }
        std::vector<size_t> orden(n);
        for (size_t i = 0; i < n; ++i)
            orden[i] = i;
        // The sort must be stable: among equal remainders the earlier row gets the cent, which
        // keeps the result repeatable.
        std::stable_sort(
            orden.begin(), orden.end(), [&](size_t a, size_t b) { return resto[a] > resto[b]; });
        // The cents the total has beyond the cut rows: to the largest remainders (taken back
        // from the smallest, should the ten-thousandths have gone over it).
        qint64 falta = NetoDeBruto(suma, g.f).units() / kCentimo - repartido;
        // Three rows of 1,00 at f = 1,21 are 0,8264 each, cut to 0,82, or 2,46 together; the sum
        // nets to 2,48, so the first two rows become 0,83. The modulo keeps the index inside the
        // rows.
        for (size_t k = 0; falta > 0 && n > 0; ++k, --falta)
            ++centimos[orden[k % n]];
        for (size_t k = 0; falta < 0 && n > 0; ++k, ++falta)
            --centimos[orden[n - 1 - k % n]];
        // Added, not assigned, because one row can have amounts under several VAT figures.
        for (size_t i = 0; i < n; ++i)
            netos[i] += Importe::fromUnits(centimos[i] * kCentimo);
    }
    return netos;
}

Importe NetoLineas::total() const
{
    Importe total;
    for (const Importe n : netos())
        total += n;
    return total;
}

} // namespace kuz::stats
