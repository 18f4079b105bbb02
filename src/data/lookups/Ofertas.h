#pragma once

#include "platform/core/Result.h"

#include <QDate>

namespace kuz::data {

using platform::Result;

// Time-limited rules of a department, decided from the clock at every call: the offer in
// force, the promotion weekdays and the promotion time band B. Windows never wrap past
// midnight.

// Pk_Oferta when the department's offer is in force now, -1 otherwise.
Result<int> OfertaActivaDpto(int idDepartamento);
// The discount percentage of an offer, 0 when it does not exist.
Result<double> PorcentajeOferta(int idOferta);
// The weekday of `fecha` is ticked in the department's promotion calendar.
Result<bool> DiaActivoCalendario(const QDate &fecha, int idDepartamento);
// The current time lies inside the department's band B (both ends included).
Result<bool> EnFranjaHorariaB(int idDepartamento);

} // namespace kuz::data
