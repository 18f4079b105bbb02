#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace kuz::maintenance {

// What the maintenance windows ask of the layers above them; the start-up installs them.
// An empty one is skipped.
struct EnlacesMantenimiento
{
    // Rebuilds the sales panels from the catalogue, for one department or, with nullopt, for
    // every department; it asks first and shows its own notices.
    std::function<void(std::optional<int> departamento)> generaPaneles;
    // Shows a picture file in the main menu's logo box.
    std::function<void(const QString &ruta)> muestraLogoMenu;
};

inline EnlacesMantenimiento &enlacesMantenimiento()
{
    static EnlacesMantenimiento enlaces;
    return enlaces;
}

} // namespace kuz::maintenance
