#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kuz::common {

// «2026-03-05»; "" for an invalid date.
QString FechaAnsi(const QDate &fecha);
// «05/03/26»; "-" for the empty date (invalid, or the zero date 30/12/1899 00:00).
QString FormateaFecha(const QDate &fecha);
QString FormateaFecha(const QDateTime &fecha);

} // namespace kuz::common
