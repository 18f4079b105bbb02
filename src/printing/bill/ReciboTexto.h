#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "printing/bill/Preticket.h"
#include "printing/bill/PreticketComprimido.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The receipt of a table on a roll: one skeleton of sections over the bill model (header,
// listing of an equal split, lines, totals, payments, discounts, closing block, end) and a
// table of widths, rules and constants per layout. The split bill prints one receipt per part.
namespace kuz::printing::bill {

// What tells one receipt layout from another.
struct DisenoRecibo
{
    int ancho = 52; // the rule under the heading
    int descripcion = 32; // the description field of a line
    char raya = char(0xC4); // the rule's byte
    double factorCorto = 1.16; // the VAT-included factor that prints the short total
    const char *tasaCorta = "16%";
    const char *tasaFija = "7%";
    bool traduce = true; // the number label in the bill's language
    bool estrecho = false; // the narrow rows and the copy's blank lines
    // The table's payment slots are printed: a part's receipt is paid by nothing of the table's.
    bool pagosMesa = false;
};

// The split bill: 52 columns, rules of the line character.
inline constexpr DisenoRecibo kDisenoDivision {};
// The narrow payment-only ticket: 33 columns, rules of underscores.
inline constexpr DisenoRecibo kDisenoMicros { 33, 20, '_', 1.18, "18%", "8%", false, true, true };

struct ReciboTexto : Preticket
{
    DisenoRecibo diseno = kDisenoDivision;
    // The part's amount: what the receipt totals and compares its payments with.
    platform::Importe ImporteParte;
    // A copy of a bill already printed (lCopiaPreticket): the narrow ticket blanks the bill's
    // lines and keeps the payments where they stand.
    bool copia = false;

    // ---- Set by the run ----
    MonedaComprimido moneda = MonedaComprimido::Ninguna;
    QString cHuespedTicket; // the guest text the closing block tests

    // ---- Running values of the sections ----
    platform::Importe BaseLineas; // every line's taxable base, each to the cent
    platform::Importe TotalLineas; // the receipt's total: the part's amount
    platform::Importe TotalPagos; // the payments as converted by the payment lines
    platform::Importe ImportePago; // the amount handed from block to block
    platform::Importe ImporteDescuento; // the percentage discount printed
    int FormaPagoMesa = 0;
    int TipoPagoMesa = 0;
    bool lineasPago = false; // the payment lines ran
    int nCopiasTicket = 0; // the copies of the last send
};

// Prints the receipt of one part of the table in `p`, of amount `parte`: the all-inclusive
// offer, the printer (its profile unless the no-print toggle is down), the number and the
// pending mark (once, committed before the first line is written, on exactly the rows read),
// every section and the send with the retry question (not with the no-print toggle down).
// A table without lines prints nothing. A failure shows "No se ha podido imprimir la cuenta de
// la mesa …" and comes back; nothing is sent. `p.lImprimeNif` is False afterwards.
platform::Status ImprimeDivision(ReciboTexto &p, platform::Importe parte);

// The payment-only ticket of the table in `p` on a narrow printer: the same run over the
// close's staging copy while one is being closed, the profile always loaded and the ticket
// sent whatever the no-print toggle says; the copy flag is read from lCopiaPreticket.
platform::Status ImprimeTicketSoloPagoMicros(ReciboTexto &p);

// The sections, in the order the run calls them; each writes into `p.trabajo`.
// The start codes, the header block, the number, table and column heading lines.
platform::Status EscribeCabeceraRecibo(ReciboTexto &p);
// The divided table's lines, for information (they count in no total), and their rule.
platform::Status EscribeEscoteRecibo(ReciboTexto &p);
// The grouped lines and BaseLineas; the part line and its rules.
platform::Status EscribeLineasRecibo(ReciboTexto &p);
// The discounts, base, tax and total by the VAT form and the currency.
platform::Status EscribeTotalesRecibo(ReciboTexto &p);
// The table's slots written back for an all-inclusive room or an invitation at cost, then the
// slot lines when a payment is recorded (or lTIncluido is "1").
platform::Status EscribePagosRecibo(ReciboTexto &p);
// With no recorded payment the club discount and the subtotals; then the all-inclusive line,
// the percentage, the tips and the second-currency line.
platform::Status EscribeDescuentosRecibo(ReciboTexto &p);
// The closing items: received and change, free menu, donation, thanks, signature forms.
platform::Status EscribeCierreRecibo(ReciboTexto &p);
// The blank lines and the cut at the end.
void EscribeFinRecibo(ReciboTexto &p);

} // namespace kuz::printing::bill
