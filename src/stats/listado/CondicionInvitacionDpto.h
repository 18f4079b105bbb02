#pragma once

#include "platform/core/Result.h"
#include "stats/listado/CondicionEstadistica.h"

#include <optional>

namespace kuz::stats {

struct SeleccionEstadistica;

// An invitation listing's condition: the selection's fields `campos` over the closed lines by
// business date (a box that is no number, or an end date before the start, refused with a
// Spanish reason) and the payment condition (CondicionInvitacion) of the first `lugares`
// invitation methods of the first department box, whose codes serve every department of the
// run. Nothing, after the notice "Debes introducir el Dpto", when that box is blank or no
// number.
platform::Result<std::optional<CondicionSql>> CondicionInvitacionDpto(
    const SeleccionEstadistica &sel, CamposEstadistica campos, int lugares);

} // namespace kuz::stats
