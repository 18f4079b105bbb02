#pragma once

#include "closing/CierreXZ.h"
#include "closing/PeticionCierre.h"
#include "platform/db/Db.h"

// The X and the Z summed over the site: one report of every department's lines but those of
// department 6 (or of every line closed at this terminal), and at a Z the move of exactly the
// lines it read, each department under its own next Z number.
namespace kuz::closing {

// The closing window's request, once its checks and the audit row are done.
FinCierre ListadoXTodosDptos(
    platform::Db &db, const PeticionCierre &peticion, const EntornoCierre &entorno);
FinCierre ListadoZTodosDptos(
    platform::Db &db, const PeticionCierre &peticion, const EntornoCierre &entorno);

} // namespace kuz::closing
