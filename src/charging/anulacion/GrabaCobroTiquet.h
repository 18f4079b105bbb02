#pragma once

#include "charging/DesgloseCobro.h"
#include "data/tira/ClaveDocumento.h"

namespace kuz::platform {
class Db;
} // namespace kuz::platform

namespace kuz::charging {

// The edited panel `d` written on every line of the closed document `clave` (the new document of
// a modification) in one statement, inside the caller's open transaction: the payment values the
// close gives its lines, by the document's department's VAT and methods. Only the payments are
// written: the discounts, tips, slots, the tips row, and the reservation, guest name and room of
// the room rows; shift, covers, staff discount, donation, customer and sale origin keep what the
// lines hold. A document without lines fails with a notice and writes nothing.
platform::Status GrabaCobroTiquet(
    platform::Db &db, const data::ClaveDocumento &clave, const DesgloseCobro &d);

} // namespace kuz::charging
