#pragma once

#include <QString>

namespace kuz::terminal {

// A text switch of the terminal ("0" off, anything else on, as the parameters store them).
inline bool activo(const QString &parametro)
{
    return parametro != QLatin1String("0");
}

// The same switch where an empty text (a key the terminal never wrote) is off too.
inline bool encendido(const QString &parametro)
{
    return !parametro.isEmpty() && activo(parametro);
}

} // namespace kuz::terminal
