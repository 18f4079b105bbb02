#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>
#include <QTime>

#include <array>
#include <optional>

namespace kuz::data {

// A department's promotion weekdays, Monday first; a department without a Calendario row has
// none.
using DiasCalendario = std::array<bool, 7>;
platform::Result<DiasCalendario> LeeCalendarioDpto(platform::Db &db, int departamento);

// A band box's text as a time of day ("9:30", "09:30:00"); nullopt when it is not one.
std::optional<QTime> LeeHoraFranja(const QString &texto);

// Saves band B of the department and its weekdays, in one transaction: the band always, the
// days over any stored row with `sobreescribe`, else only when the department has no row yet.
// A band text that is not a time is refused ("Hora no válida: <texto>", "Error") and nothing is
// written.
platform::Status GuardaCalendarioDpto(platform::Db &db, int departamento, const QString &inicio,
    const QString &fin, const DiasCalendario &dias, bool sobreescribe);

} // namespace kuz::data
