#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDateTime>
#include <QString>

// The demo site as of the moment it is made. Its rows are written once, with fixed dates and
// numbers; these steps bring them to the day kuz --init-db --demo runs, so that what a person
// charges and closes on it starts today and never repeats a number the rows already carry.
namespace kuz::app {

// The demo's open lines, its closed documents of the day and its cash count dated `ahora`'s day.
// The lines keep their order and the gaps between their times (closing times included); the
// latest moves back to `ahora` when it would be later, and none goes before midnight. The sample
// TicketBAI documents and Verifactu submission are dated the day before; the hotel guests
// arrived then and leave four days after `ahora`. The closed history (TiraZ) moves as a whole
// to end the day before, and the subscribers' operations with it.
platform::Status fechaSitioDemo(platform::Db &db, const QDateTime &ahora);

// Every document counter (tickets, delivery notes, invitation tickets, bar tabs; per
// department and the configuration's single counters) past the numbers the rows carry.
platform::Status contadoresSitioDemo(platform::Db &db);

// The second terminal of the demo ("2") gets the parameter rows of terminal "1", so that it
// opens on the same department, keys, table hold and footer file.
platform::Status segundoTerminalDemo(platform::Db &db);

// The demo's Orbanza.INI (`ini`) with "*=spool:" and "Impresora Listados=spool:" in its
// [Impresoras] section (made when missing), each unless the file maps that name already: the
// departments' ticket and kitchen printers then print into the spool, and the statistics and
// closing listings, which go only to a printer named there, too. A file that maps both comes
// back as it is.
QByteArray iniImpresorasDemo(const QByteArray &ini);

// The folder of the demo's second terminal, beside the first one's files.
QString carpetaSegundoTerminal(const QString &carpetaPrograma);
// Writes the second terminal's Orbanza.INI into carpetaSegundoTerminal(): the first
// terminal's file (`iniPrimero`) with IDKuz 2, and its SQLite database and key file reached
// from the new folder.
platform::Status iniSegundoTerminal(const QString &carpetaPrograma, const QByteArray &iniPrimero);

} // namespace kuz::app
