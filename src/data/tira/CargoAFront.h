#pragma once

#include "data/tira/ClaveDocumento.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <vector>

// The mark on a closed document's lines in Tira (CargoAFront) that its payments went to the
// hotel front office, so that no Z posts them again. Every writer of it after the close goes
// through here, by the document's whole key: a credit note and a modified ticket number in the
// department's own series, so a number alone is also another series' document.
namespace kuz::data {

enum class MarcaCargo {
    Pon, // posted: the lines not yet marked are marked
    Quita, // given back (a Z's posting that failed after its claim): the lines are unmarked
};

// Marks or unmarks the lines of `documentos` (a ticket's key without a delivery note's number,
// as the charge keys its postings), one statement for each department, series and kind
// of number however many documents they are. Marking gives the documents it marked: one
// already marked (posted, or claimed by another Z that has not ended) is not among them, which
// makes it the claim of a Z. Unmarking gives nothing and, inside a transaction, goes to the
// server with the next statement or the commit.
platform::Result<std::vector<ClaveDocumento>> MarcaCargoAFront(
    platform::Db &db, const std::vector<ClaveDocumento> &documentos, MarcaCargo marca);

} // namespace kuz::data
