#pragma once

#include "platform/core/Result.h"

#include <QTime>

#include <optional>

// What the sales screen reads of its department while it runs.
namespace kuz::data {

// The department's tariff windows as times of day, to the second; a bound left empty (or not a
// time) is an invalid QTime. The night has no end: it lasts until the morning begins.
struct VentanasTarifa
{
    QTime DesdeTurnoMañana;
    QTime HastaTurnoMañana;
    QTime DesdeTurnoTarde;
    QTime HastaTurnoTarde;
    QTime DesdeTurnoNoche;
};

// Read at every call (a change made on any terminal counts at the next tick); nothing when the
// department has no row.
platform::Result<std::optional<VentanasTarifa>> LeeVentanasTarifa(int idDepartamento);

} // namespace kuz::data
