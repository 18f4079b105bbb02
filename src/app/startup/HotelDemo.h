#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QString>

namespace kuz::app {

// A demo file copied to `destino`, over an older copy; the copy stays writable.
platform::Status SustituyeFichero(const QString &origen, const QString &destino);

// The demo hotel's front-office folder: copies the empty room and planning tables of `origen`
// into the folder "hotel" of `carpetaPrograma` (an older copy is replaced), fills them around
// `hoy` (room 215 occupied on half board for two, room 216 left today, room 217 on a board the
// breakfast shift does not serve; a planning row for each day from a week before to a month
// after), and makes whole the front-office path the demo keeps relative ("hotel\...").
platform::Status colocaHotelDemo(
    platform::Db &db, const QString &origen, const QString &carpetaPrograma, const QDate &hoy);

} // namespace kuz::app
