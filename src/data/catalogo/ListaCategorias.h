#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>
#include <QVariantList>

#include <optional>
#include <vector>

namespace kuz::data {

// The condition on Categorias that keeps the families produced in `dptosProduccion`, its values
// appended to `params`: empty for no list (every family), none for an empty list (no family).
std::optional<QString> FiltroDptosProduccion(
    const std::optional<std::vector<int>> &dptosProduccion, QVariantList &params);

// Every column of the families a families window lists, by IdCategoria. With `dptosProduccion`
// only those produced in one of the departments (DptoProduccion); an empty list names none.
platform::Result<platform::Rows> ListaCategorias(
    platform::Db &db, const std::optional<std::vector<int>> &dptosProduccion = std::nullopt);

} // namespace kuz::data
