#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

// A department's Z that moves its lines in several transactions stays noted in ZEnCurso until
// its last batch: until then no other path may take its closed lines out of Tira.
namespace kuz::data {

// What a Z left in progress tells the user: its number, its department.
QString textoZEnCurso(int z, int departamento);

// Refused with textoZEnCurso() while the department has a Z in progress: whatever deletes or
// moves its closed lines out of Tira calls it inside its own transaction, since the Z's next
// batch needs every key it noted. The refusal's code tells it from a failed read.
platform::Status sinZEnCurso(platform::Db &db, int departamento);
inline const QString kCodigoZEnCurso = QStringLiteral("ZEnCurso");

} // namespace kuz::data
