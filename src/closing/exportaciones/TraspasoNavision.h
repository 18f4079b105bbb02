#pragma once

#include "closing/exportaciones/ExportacionesZ.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDate>

// The two fixed-width files Navision takes from a department's day, in the folder of the
// terminal's `lRutaTraspasoNavision`: the sales file (units per product, "ddmmyyyy.txt",
// appended) and the article file (the products modified today, "Articulos.txt", rewritten).
namespace kuz::closing {

// The sales file of the lines the Z moved, named after its business date. Nothing is written
// when it moved no line of a catalogue product.
platform::Status GeneraTraspasoNavision(platform::Db &db, const ZCerrada &z);
// The same over the department's lines not yet moved by a Z, named after `fecha`.
platform::Status GeneraTraspasoNavision(platform::Db &db, int departamento, const QDate &fecha);
// Rewrites the article file with the products whose last change is today (empty when none).
platform::Status GeneraArticulosNavision(platform::Db &db);

// The Z's export: the sales file once (it appends, so it is logged as a part of its own), then
// the article file, which is rewritten at every retry.
platform::Status TraspasoNavisionZ(platform::Db &db, const ZCerrada &z);
// The closing dialog's "Ficheros Navision" key: the department's current day, named after
// today, then the article file.
platform::Status FicherosNavision(platform::Db &db, int departamento);

} // namespace kuz::closing
