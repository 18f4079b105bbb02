#pragma once

#include "hotel/EnlaceHotel.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QJsonObject>
#include <QString>

#include <vector>

namespace kuz::test {

// Stand-ins of the hotel database's functions and procedures in schema dbo of a PostgreSQL
// test database: every call is recorded with its named arguments (JSON), and each answers what
// the test scripts. Installed under an advisory lock, so that two connections of one database
// may ask at once.
platform::Status InstalaHotelSql(platform::Db &db);
// The same functions at their cheapest, answering a fixed date, folio and item and recording
// nothing (benchmarks).
platform::Status InstalaHotelSqlMinimo(platform::Db &db);

// The business date of fn_get_fecha_hotel (or of its _externo twin); an invalid date answers
// Null. fn_get_folio_concepto answers `folio` for any room and concept, unless one is given
// for that concept.
platform::Status GuionFechaHotel(platform::Db &db, const QDate &fecha, bool externo = false);
platform::Status GuionFolio(platform::Db &db, int folio, const QString &concepto = {});
// The next answers of the posting procedures, one per call in order: a number (the item),
// "error:<text>" (the procedure raises it) or "sleep:<s>" (waits, then answers item 1). When
// none is left, each call answers a new positive item. With `folio` the answer is only for
// the calls to that folio.
platform::Status GuionItem(platform::Db &db, const QString &respuesta, int folio = 0);

// A payment of ticket 41 of the demo restaurant to room 807 in the morning shift, 2 covers,
// shown by waiter 2; amounts as the terminal writes them ("25,40" or "25.40").
hotel::CargoFront CargoHabitacion807(const char *importe, const char *comida = "0",
    const char *bebida = "0", const char *otros = "0", const char *tips = "0");

// The posting procedure's call with its 44 named values bound, as the link writes it (for the
// benchmarks' bare floors).
QString SentenciaSpFolioCargo();

struct LlamadaHotel
{
    QString funcion; // sp_folio_cargo, fn_get_folio_concepto_externo ...
    QJsonObject args; // by the names of the hotel's contract ("pCANTIDAD", "pIMPORTE" ...)
};
// The calls recorded, in order (those of the procedures only when `soloCargos`).
std::vector<LlamadaHotel> LlamadasHotel(platform::Db &db, bool soloCargos = true);

} // namespace kuz::test
