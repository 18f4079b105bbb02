#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "printing/bill/Preticket.h"
#include "printing/bill/SeccionPagos.h"

#include <QString>

#include <array>

// The older bill of an open table: a 45-column form with a left margin of 10, pesetas or euros
// by the department's currency, a carry-forward line and a short block of totals. It shares the
// standard bill's state and numbering; these are its own running values and sections.
namespace kuz::printing::bill {

struct PreticketAntiguo : Preticket
{
    // ---- From the caller ----
    QString cTurno; // the shift name the sales screen shows
    QString cDto = QStringLiteral("0"); // the charging dialog's discount percentage box
    std::array<bool, kSlotsPago> lTips {}; // the charging dialog's tips marks per slot

    // ---- Running values ----
    bool copia = false; // lCopiaPreticket when the bill started
    bool rotulado = false; // lLobrent: the labelled layout
    int nLineasPreticket = 0; // item and attribute lines written
    platform::Importe nSumaYSigue; // plain sum of the lines' amounts
    platform::Importe nSubtotalNeto;
    platform::Importe nSumaPagos; // the slots as printed, for the other-currency line
};

// The bill, from the printer checks to the send: no printer string or no profile is told
// ("Error de impresión") and ends it with no file and no number. Otherwise the table's lines are
// numbered and marked pending in one transaction before the first line is written (a table
// billed again keeps its number), the bill is written, the pending slot stored, and the bill
// sent whole or paged with the retry question. `p.lImprimeNif` is False afterwards. Any other
// failure comes back naming what failed; what was already stored stays.
platform::Status ImprimePreticketAntiguo(PreticketAntiguo &p);

// The sections, in the order the run calls them; each writes into `p.trabajo`.
// The profile's initialisation, the header block and the guest's room.
platform::Status EscribeCabeceraAntiguo(PreticketAntiguo &p);
// The document lines (number, date, waiter, covers, table; or the blank lines of a copy) and
// the column heading.
void EscribeDocumentoAntiguo(PreticketAntiguo &p);
platform::Status EscribeLineasAntiguo(PreticketAntiguo &p);
platform::Status EscribeTotalesAntiguo(PreticketAntiguo &p);
platform::Status EscribePagosAntiguo(PreticketAntiguo &p);
// What the charge takes in euros for lines of `lineas` as booked (net of VAT in nTotalNeto):
// the percentage `pct` and the club amount through the one reckoning of a ticket's discounts,
// a percentage alone as the lines shared it.
platform::Importe TotalCobradoAntiguo(
    const PreticketAntiguo &p, platform::Importe lineas, double pct);
platform::Status EscribePieAntiguo(PreticketAntiguo &p);

// How the bill goes to the printer, by l5000, the staging read and the profile's page length.
enum class EnvioAntiguo { Entero, Paginado };
EnvioAntiguo ModoEnvioAntiguo(const QString &l5000, bool staging, int nImpLineas);

// Sends the written bill, with the retry question while the printer refuses it; the paged send
// honours the screen's no-print toggle. A print file not sent is removed.
platform::Status EnviaPreticketAntiguo(PreticketAntiguo &p);

// A slot's amount as the bill prints and sums it. `tipo` the method's type, `incluido` a
// VAT-inclusive department, `propinas` the slot's tips mark.
platform::Importe ConvierteSlotAntiguo(platform::Importe importe, int tipo, int slot,
    const QString &moneda, bool incluido, double factor, bool propinas);

} // namespace kuz::printing::bill
