#pragma once

#include "platform/core/Result.h"
#include "printing/bill/Preticket.h"

namespace kuz::printing::bill {

// The bill's first lines: the profile's initialisation and logo, the ticket header block, the
// document line (ticket, invoice or delivery note with waiter and covers), the table line with
// date and time and, for a table charged to a room, the guest's line. Sets the guest's name and
// language for the closing blocks.
platform::Status EscribeCabeceraPreticket(Preticket &p);

// The guest of the table's room (the first row's Nom0 with the hotel's SQL link): sets the
// guest's name and language and gives the room; nothing for a table without a room.
QString LeeHuespedPreticket(Preticket &p);

// The guest's line of a table charged to a room ("Hab: ", the room, " - ", the guest),
// converted; sets the guest's name and language. Nothing for a table without a room or guest.
void EscribeHuespedPreticket(Preticket &p);

} // namespace kuz::printing::bill
