#pragma once

#include "closing/TotalesCierre.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <vector>

// The cash, card and similar payments of a Z posted to the hotel front office, and the mark
// that keeps a posted ticket from going again.
namespace kuz::closing {

// Posts the slots of a department's Z, ticket by ticket, in one transaction with their marks
// (each ticket claimed first, by its whole key, so two Zs of the department at once post it
// once and a document of another series sharing its number is left alone):
// a ticket is marked only when all its slots went, and what each slot posted is kept with the
// document's postings (RegistraApuntesTardios) for its cancellation; otherwise what its slots
// left on this connection is undone, those that reached the hotel are logged as delivered (a
// later Z does not post them again), and its number comes back among the refused ones. A slot
// whose form has no front-office account is refused. A failure of the database posts and marks
// nothing.
platform::Result<std::vector<int>> CargaCobrosCierre(
    platform::Db &db, const std::vector<CargoFrontCierre> &cargos);

} // namespace kuz::closing
