#pragma once

#include "printing/page/RegistroPagina.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kuz::prueba {

// The sheets as lines: the texts of one height joined as "x:text" pieces (x the left edge for
// "I" texts, the right edge for "TD" and "D" ones), a rule as "--", a new sheet as "==".
inline QStringList hojaFacturas(const printing::RegistroPagina &r)
{
    struct Pieza
    {
        int pagina;
        double y, x;
        QString texto;
        bool regla;
    };
    std::vector<Pieza> piezas;
    for (const auto &t : r.textos()) {
        if (t.texto.isEmpty())
            continue;
        const bool derecha = t.alineacion == u"TD" || t.alineacion == u"D";
        const double x = derecha ? t.x + t.ancho : t.x;
        piezas.push_back({ t.pagina, t.y, x,
            QStringLiteral("%1:%2").arg(QString::number(x, 'f', 1), t.texto), false });
    }
    for (const auto &g : r.reglas())
        piezas.push_back({ g.pagina, g.y1, g.x1, QStringLiteral("--"), true });
    std::stable_sort(piezas.begin(), piezas.end(), [](const Pieza &a, const Pieza &b) {
        if (a.pagina != b.pagina)
            return a.pagina < b.pagina;
        return a.y < b.y - 1e-9 || (std::abs(a.y - b.y) < 1e-9 && a.x < b.x);
    });
    QStringList lineas;
    double y = -1;
    int pagina = 1;
    for (const Pieza &p : piezas) {
        if (p.pagina != pagina) {
            lineas << QStringLiteral("==");
            pagina = p.pagina;
            y = -1;
        }
        if (!p.regla && std::abs(p.y - y) < 1e-9 && !lineas.isEmpty()) {
            lineas.back() += QStringLiteral(" | ") + p.texto;
            continue;
        }
        lineas << p.texto;
        y = p.regla ? -1 : p.y;
    }
    return lineas;
}

// The recorded text that reads `texto` exactly, or null.
inline const printing::TextoRegistrado *textoFacturas(
    const printing::RegistroPagina &r, const QString &texto)
{
    for (const auto &t : r.textos())
        if (t.texto == texto)
            return &t;
    return nullptr;
}

} // namespace kuz::prueba
