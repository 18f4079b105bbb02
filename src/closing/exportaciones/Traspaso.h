#pragma once

#include "closing/exportaciones/ExportacionesZ.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

// The product transfer file of a Z: the units and amount of each product marked for transfer
// that the Z moved, under the department's transfer code, appended to a file named after the
// calendar day ("ddmmyyyy.txt") in the folder of lFicheroTraspaso.
namespace kuz::closing {

inline constexpr const char *kTipoTraspaso = "Traspaso";

// The department's transfer code: CodTraspaso when it is a number above 0, else "0" (also for a
// department without a row); "" when there are no departments at all.
platform::Result<QString> CodTraspasoDepartamento(platform::Db &db, int departamento);

// Writes the Z's lines, one per product ("code, ,,department code,units,total," with a point in
// both numbers). The file is made even when no line goes into it.
platform::Status GeneraFicheroTraspaso(platform::Db &db, const ZCerrada &z);

} // namespace kuz::closing
