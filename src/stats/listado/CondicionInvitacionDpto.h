#pragma once

#include "platform/core/Result.h"
#include "stats/listado/CondicionEstadistica.h"

#include <optional>

namespace kuz::stats {

struct SeleccionEstadistica;

// The invitation listings' payment condition (CondicionInvitacion) over the first `lugares`
// invitation methods of the first department box, whose codes serve every department of the
// run. Nothing, after the notice "Debes introducir el Dpto", when the box is blank or no
// number.
platform::Result<std::optional<CondicionSql>> CondicionInvitacionDpto(
    const SeleccionEstadistica &sel, int lugares);

} // namespace kuz::stats
