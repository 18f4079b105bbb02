#pragma once

// A recorded page as text, for the page forms' tests to compare.
#include "printing/page/ImpresionPagina.h"
#include "printing/page/RegistroPagina.h"

#include <QStringList>

#include <algorithm>
#include <tuple>
#include <vector>

namespace kuz::test {

// What the page printer got, one printed line a row ("texto@x" pieces, rules as "-x1..x2"),
// in the order of the page, with x counted from the left margin.
inline QStringList dibujo(const printing::RegistroPagina &hoja)
{
    std::vector<std::tuple<double, int, QString>> piezas;
    int orden = 0;
    for (const printing::TextoRegistrado &t : hoja.textos())
        piezas.emplace_back(t.y, orden++,
            t.texto + u'@' + QString::number(t.x - printing::nMargenIzquierdo, 'f', 2));
    for (const printing::ReglaRegistrada &r : hoja.reglas())
        piezas.emplace_back(r.y1, orden++,
            QStringLiteral("-%1..%2").arg(
                QString::number(r.x1 - printing::nMargenIzquierdo, 'f', 2),
                QString::number(r.x2, 'f', 2)));
    std::stable_sort(piezas.begin(), piezas.end(),
        [](const auto &a, const auto &b) { return std::get<0>(a) < std::get<0>(b); });
    QStringList out;
    double y = -1;
    for (const auto &pieza : piezas) {
        const double py = std::get<0>(pieza);
        if (!out.isEmpty() && qAbs(py - y) < 1e-9)
            out.last() += u'|' + std::get<2>(pieza);
        else
            out << std::get<2>(pieza);
        y = py;
    }
    return out;
}

} // namespace kuz::test
