#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QString>

#include <array>

namespace kuz::maintenance {

// A caption placed in twips on `padre`.
inline platform::Label *creaRotulo(const platform::Form &f, QWidget *padre, const QString &nombre,
    const QString &texto, int left, int top, int width)
{
    auto *l = new platform::Label(nombre, padre);
    l->setCaption(texto);
    f.placeTwips(l, left, top, width, 360);
    return l;
}

// A key placed in twips on `padre`.
inline platform::TouchButton *creaTecla(const platform::Form &f, QWidget *padre, const char *nombre,
    const QString &texto, int left, int top, int width = 1200, int height = 600)
{
    auto *b = new platform::TouchButton(QLatin1String(nombre), texto, padre);
    f.placeTwips(b, left, top, width, height);
    return b;
}

// The list's keys in a column at `left`: up, down, new, delete, change, close.
inline std::array<platform::TouchButton *, 6> creaTeclasLista(
    const platform::Form &f, QWidget *padre, int left)
{
    const std::array<std::pair<const char *, const char *>, 6> teclas = { {
        { "bArribaM", "▲" },
        { "bAbajoM", "▼" },
        { "bAlta", "Añadir" },
        { "bEliminar", "Eliminar" },
        { "bModificar", "Modificar" },
        { "bCerrar", "Cerrar" },
    } };
    std::array<platform::TouchButton *, 6> b {};
    for (size_t i = 0; i < teclas.size(); ++i)
        b[i] = creaTecla(f, padre, teclas[i].first, QString::fromUtf8(teclas[i].second), left,
            120 + int(i) * 1000, 1440, 900);
    return b;
}

} // namespace kuz::maintenance
