/*
 * Holds a run's rows in a single vector, cleaned on entry and sorted in place when an order is
 * asked for. ordenadas() and filas() return references to that vector, so a later sort, anade() or
 * vacia() changes what an earlier reference shows.
 */
#include "stats/listado/VentasTmp.h"

#include <algorithm>

namespace kuz::stats {

void VentasTmp::anade(FilaVentasTmp fila)
{
    fila.descFamilia = fila.descFamilia.trimmed();
    fila.descArticulo = fila.descArticulo.trimmed();
    fila.turno = fila.turno.trimmed();
    m_filas.push_back(std::move(fila));
}

QString VentasTmp::articulo(const QVariant &desc, const QVariant &descripcion)
{
    // Own text made only of spaces counts as none; the text chosen is returned untrimmed, since
    // anade() trims it.
    const QString propio = desc.isNull() ? QString() : desc.toString();
    if (!propio.trimmed().isEmpty())
        return propio;
    return descripcion.isNull() ? QString() : descripcion.toString();
}

int VentasTmp::comparaTexto(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x == y)
            continue;
        // Surrogates stand for code points above every other unit: move them past U+FFFF.
        const auto fija = [](char16_t c) -> int {
            // Unit 0xFF5E becomes 0xF75E and surrogate 0xD83D becomes 0xF83D, so the surrogate
            // sorts last although its raw value is smaller.
            if (c >= 0xE000)
                return c - 0x800;
            if (c >= 0xD800)
                return c + 0x2000;
            return c;
        };
        return fija(x) < fija(y) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

const std::vector<FilaVentasTmp> &VentasTmp::ordenadas(Orden orden)
{
    const auto menor = [orden](const FilaVentasTmp &a, const FilaVentasTmp &b) {
        int c = 0;
        if (orden == Orden::TurnoFamiliaArticuloUnidades)
            c = comparaTexto(a.turno, b.turno);
        if (c == 0 && orden != Orden::Articulo)
            c = comparaTexto(a.descFamilia, b.descFamilia);
        if (c == 0)
            c = comparaTexto(a.descArticulo, b.descArticulo);
        if (c != 0)
            return c < 0;
        // Units decide only between rows whose texts are equal, and before the codes do.
        if ((orden == Orden::FamiliaArticuloUnidades
                || orden == Orden::TurnoFamiliaArticuloUnidades)
            && a.unidades != b.unidades)
            return a.unidades < b.unidades;
        if (a.codFamilia != b.codFamilia)
            return a.codFamilia < b.codFamilia;
        return a.codArticulo < b.codArticulo;
    };
    // Rows equal in every key keep the order the vector had before this call.
    std::stable_sort(m_filas.begin(), m_filas.end(), menor);
    return m_filas;
}

} // namespace kuz::stats
