#pragma once

#include "platform/core/Result.h"
#include "stats/listado/CondicionEstadistica.h"

#include <optional>

namespace kuz::stats {

struct SeleccionEstadistica;

// The invitation listings' payment condition: the first payment slot holds one of the first
// `plazas` invitation methods of the first department box, whose codes serve every department
// of the run. Nothing, after the notice "Debes introducir el Dpto", when the box is blank or
// no number. A place the department leaves without a method never reaches the statement; with
// none at all the condition matches no row.
platform::Result<std::optional<CondicionSql>> CondicionInvitacion(
    const SeleccionEstadistica &sel, int plazas, const QString &columna = QStringLiteral("Fp0"));

} // namespace kuz::stats
