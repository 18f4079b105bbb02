#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <optional>
#include <vector>

namespace kuz::data {

// Every column of the families a families window lists, by IdCategoria. With `dptosProduccion`
// only those produced in one of the departments (DptoProduccion); an empty list names none.
platform::Result<platform::Rows> ListaCategorias(
    platform::Db &db, const std::optional<std::vector<int>> &dptosProduccion = std::nullopt);

} // namespace kuz::data
