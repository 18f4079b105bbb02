#pragma once

#include "closing/CierreXZ.h"

#include <QString>

#include <functional>
#include <memory>

namespace kuz::test {

// A Z hook that switches the printer off at the Z's first step, once: the report of a Z already
// committed then finds no printer.
inline std::function<platform::Status(closing::PasoZ)> impresoraCaeEnLaZ(
    std::function<void(bool)> rutas)
{
    // Shared by every copy the closing makes of the hook.
    auto apagar = std::make_shared<bool>(true);
    return [rutas, apagar](closing::PasoZ) {
        if (*apagar)
            rutas(false);
        *apagar = false;
        return platform::Status();
    };
}

// The notice of a Z whose report could not be printed on the demo's ticket printer.
inline QString avisoZNoImpresa()
{
    return QStringLiteral("Proceso Z concluído, pero el listado de la Z no se ha podido imprimir "
                          "en Impresora Tickets.");
}

} // namespace kuz::test
