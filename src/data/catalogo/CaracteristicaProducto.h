#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

#include <array>
#include <optional>

namespace kuz::data {

// What the quick product change edits: the description, the twelve prices (Precio, Precio1 to
// Precio8, Precio_Chupito, Precio_Copa, Precio_Botella, in that order) and the type.
struct CaracteristicaProducto
{
    static constexpr int kPrecios = 12;
    QString descripcion;
    std::array<platform::Importe, kPrecios> precios {};
    int tipo = 0;
    friend bool operator==(const CaracteristicaProducto &, const CaracteristicaProducto &)
        = default;
};

// The columns of the twelve prices, in the order above.
extern const char *const kColumnasCaracteristica[CaracteristicaProducto::kPrecios];

// The type box: the number 0 to 3 (food, drink, mixed, other), or the letters C, B, O read as
// 0, 1, 3. Any other text is refused with "Tipo no válido: ..." ("Error").
platform::Result<int> LeeTipoProducto(const QString &texto);

// The product `producto` of family `familia`; nullopt when there is no such row.
platform::Result<std::optional<CaracteristicaProducto>> LeeCaracteristicaProducto(
    platform::Db &db, int familia, int producto);

// Writes the description, prices and type onto that row in one statement, leaving every other
// column; false when there is no such row (nothing is written).
platform::Result<bool> GuardaCaracteristicaProducto(
    platform::Db &db, int familia, int producto, const CaracteristicaProducto &valores);

} // namespace kuz::data
