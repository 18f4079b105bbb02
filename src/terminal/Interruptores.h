#pragma once

#include <QString>

namespace kuz {

// A text switch of the terminal ("0" off, anything else on, as the parameters store them).
inline bool activo(const QString &parametro)
{
    return parametro != QLatin1String("0");
}

} // namespace kuz
