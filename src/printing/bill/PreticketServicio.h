#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "printing/bill/Preticket.h"

#include <QString>

// The service bill of an open table: 53 columns, the department's tax either included in the
// prices or added on top as a service charge with a 10 % tip. It shares the standard bill's
// state, numbering, grouped read and restart; these are its own running values and sections.
namespace kuz::printing::bill {

struct PreticketServicio : Preticket
{
    // ---- Running values of the sections ----
    platform::Importe nTotalSinIva; // the printed lines without tax
    platform::Importe nTotalLineas; // the printed lines as charged, rounded to cents as it grows
    platform::Importe nTotalAntesDto; // added tax: the total before the general discount
    platform::Importe nPropina; // added tax: the tip
    bool invitacionCoste = false; // the first slot is an invitation valued at cost
    int nCopiasTicket = 0; // the copies of the last send
};

// Prints the service bill of the table in `p`: the all-inclusive offer and the printer
// ("device;port") first, then the profile, the number and the pending mark (once, in one
// transaction, before the first line is written), every section and the send with the retry
// question. A failure is logged and the bill starts again once; the second is logged, told
// ("No se ha podido imprimir la cuenta de la mesa …") and returned. A table without lines
// changes nothing and prints nothing. `p.lImprimeNif` is False after a bill that ended well.
platform::Status ImprimePreticketServicio(PreticketServicio &p);

// The sections, in the order the run calls them; each writes into `p.trabajo`.
// Opening codes, header block and header file, document, table and room lines, column headings.
platform::Status EscribeCabeceraServicio(PreticketServicio &p);
// The split rows and the grouped lines; builds nTotalSinIva and nTotalLineas; the long rule.
platform::Status EscribeLineasServicio(PreticketServicio &p);
// Totals, tax, discounts, tip and service charge by the tax form and the currency; then the
// table's pending slot where it applies.
platform::Status EscribeTotalesServicio(PreticketServicio &p);
// The payment slots as read at the start, or the lines of a table with no payment; the
// all-inclusive and the food or drink discount lines.
platform::Status EscribePagosServicio(PreticketServicio &p);
// The closing blocks, the footer file, the tips line, feed and cut.
platform::Status EscribeCierreServicio(PreticketServicio &p);
// Writes the print file and sends it in its copies, asking to retry while the printer refuses
// it; the sales screen's no-print toggle leaves it written and unsent.
platform::Status EnviaServicio(PreticketServicio &p);

// The tip of a bill with the tax added on top: 10 % of `total`, its fraction cut (never
// rounded). From the open table (`staging` false) a whole tip is kept only while the screen
// shows a total; inside a close the charge's tips `cTips` decide. `normal`: the tip's amount
// carries the normal size sequence.
struct PropinaServicio
{
    platform::Importe importe;
    bool normal = false;
};
PropinaServicio propina(platform::Importe total, bool staging, platform::Importe cTips, double nDto,
    bool totalEnPantalla);

} // namespace kuz::printing::bill
