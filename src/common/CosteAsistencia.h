#pragma once

#include "platform/core/Importe.h"

#include <QTime>

#include <optional>

namespace kuz::common {

// What one attendance stay is worth: its hours, rounded to cents of an hour, and their cost.
struct CosteAsistencia
{
    platform::Importe horas;
    platform::Importe coste; // cost per hour times the rounded hours, not rounded to cents
    friend bool operator==(const CosteAsistencia &, const CosteAsistencia &) = default;
};

// The hours from `entrada` to `salida`, each taken to the minute (seconds are not counted),
// and their cost at `costeHora` (none costs 0). An exit of 00:00:00 is a stay still open and
// counts nothing; any other exit before the entry ran past midnight. A missing time counts
// nothing.
CosteAsistencia costeAsistencia(
    const QTime &entrada, const QTime &salida, const std::optional<platform::Importe> &costeHora);

} // namespace kuz::common
