#pragma once

#include "platform/core/Result.h"

#include <QString>

#include <optional>
#include <vector>

namespace kuz::platform {
class Db;
}

namespace kuz::data {

// The name a catalogue window shows beside a family code: its Descripcion, "Falta nombre..."
// when that is Null, the empty text when no family has the code.
platform::Result<QString> TextoCategoria(platform::Db &db, int idCategoria);

// The family a catalogue window opens on: the lowest IdCategoria, its name as TextoCategoria
// gives it, and its visible products (NoVisible 0) in IdProducto order.
struct PrimeraCategoria
{
    int idCategoria = 0;
    QString descripcion;
    std::vector<int> productos;
};

// The notice and its title when there is no family to open on.
inline constexpr char kAvisoSinCategorias[] = "Debe crear antes una categoría...";
inline constexpr char kTituloSinCategorias[] = "Añada Categorías";

// Nothing when there is no family. With `dptosProduccion` only the families produced in one of
// those departments count (DptoProduccion); an empty list then names none, so none is found.
platform::Result<std::optional<PrimeraCategoria>> CargaPrimeraCategoria(
    platform::Db &db, const std::optional<std::vector<int>> &dptosProduccion = std::nullopt);

} // namespace kuz::data
