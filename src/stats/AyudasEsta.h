#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QString>

// What the statistics window offers other windows and its listings besides the selection.
namespace kuz::stats {

// The units of the closed ticket's lines of that business date, rounded to a whole number
// (halves to even); 0 when no line matches. A total outside 16 bits is a failure.
platform::Result<int> ContadorLineasticket(platform::Db &db, int nTicket, const QDate &fecha);

// Every single quote doubled.
QString LimpiaCadenaComillas(const QString &cadena);
// Every comma made a blank, for comma-separated fields.
QString LimpiaCadenaComas(const QString &cadena);

} // namespace kuz::stats
