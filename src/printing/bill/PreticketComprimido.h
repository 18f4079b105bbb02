#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "printing/bill/Preticket.h"

#include <QString>

#include <array>

// The compact bill of an open table: 35 columns (52 for pesetas and wide printers), the
// table's lines grouped by product, in the department's currency. It shares the standard
// bill's state, numbering and grouped read; these are its own running values and sections.
namespace kuz::printing::bill {

// The department's currency: pesetas, euros or neither (a block with only those two forms is
// then left out).
enum class MonedaComprimido { Pesetas, Euros, Ninguna };
MonedaComprimido MonedaDepartamento(const QString &cMoneda);

inline constexpr int kAnchoComprimido = 35;

struct PreticketComprimido : Preticket
{
    // ---- Set by the run ----
    MonedaComprimido moneda = MonedaComprimido::Ninguna;
    int nTiquetPreticket = 0; // the ticket number printed; 0 for a delivery note or none taken
    int nFormaPagoPreticket = 0; // the payment method whose copies are printed
    int nCopias = 0; // the copies of the last send

    // ---- Running values of the sections ----
    platform::Importe BaseLineas; // the lines' taxable base, each line rounded to the cent
    platform::Importe TotalLineas; // the lines' total (rounded as it grows, in euros)
    int nTipoPagoInicial = 0; // the type of the first slot's method (read with lInviCoste)
    platform::Importe ImportePagoActual; // the working amount of the payment slots
    platform::Importe nImporteDto; // the percentage discount taken in the totals
};

// Prints the compact bill of the table in `p`: the all-inclusive offer, the printer and its
// profile, the number and the pending mark (once, in one transaction, before the first line is
// written), every section, the end of the document and the send with the retry question.
// A printer without a profile (or no printer string) gets the loader's notice and nothing is
// numbered or sent; a table without lines changes nothing. Any other failure shows "No se ha
// podido imprimir la cuenta de la mesa …" and comes back; what committed stays. `p.lImprimeNif`
// is False afterwards.
platform::Status ImprimePreTicket(PreticketComprimido &p);

// The sections, in the order the run calls them; each writes into `p.trabajo`.
// Initialisation, header block, document number lines, wide block, guest and column headings.
platform::Status EscribeCabeceraComprimido(PreticketComprimido &p);
// The split bill's rows (when the table is a part of one) and the table's grouped lines;
// builds BaseLineas and TotalLineas.
platform::Status EscribeLineasComprimido(PreticketComprimido &p);
// The rule, the discounts, base, tax and total by the VAT form and the currency; leaves
// TotalLineas discounted, the first slot's method, type and amount.
platform::Status EscribeTotalesComprimido(PreticketComprimido &p);
// The payment block is entered: the first slot holds an amount, or lTIncluido is "1".
bool ConBloquePagosComprimido(const PreticketComprimido &p);
// In place of the payment block: the club discount.
platform::Status EscribeSinPagosComprimido(PreticketComprimido &p);
// The table's pending slot (from the sales screen, for an all-inclusive room or an
// invitation at cost) and, when the block is entered, each payment slot as read at the start.
platform::Status EscribePagosComprimido(PreticketComprimido &p);
// A peseta amount with VAT added on top: (factor + 1) x net, to a whole peseta, halves to even.
platform::Importe PesetasConIva(platform::Importe neto, double factor);
// After the payments: the all-inclusive line, the percentage and the tips, one empty line.
platform::Status EscribeDescuentosComprimido(PreticketComprimido &p);
// The closing blocks by the switches: the client's foot header, received and change, the
// donation, the thanks, the signature boxes and fields, the tips.
platform::Status EscribeCierreComprimido(PreticketComprimido &p);
// The client texts of the foot header (three left, three right) and the charity's name:
// empty unless the layout sets them; fitted to their columns when written.
struct TextosClienteComprimido
{
    std::array<QString, 3> izquierda, derecha;
    QString telefono;
    QString beneficiario;
};
inline TextosClienteComprimido textosClienteComprimido;
// The blank lines and cut at the end of the document.
void EscribeFinComprimido(PreticketComprimido &p);

// The copies of a bill: `formaPago` the method's (-1 without a row), `perfil` the profile's,
// `copiaDto` a discounted table under lImpCopiaDto; never less than one.
int CopiasComprimido(int formaPago, int perfil, bool copiaDto);

} // namespace kuz::printing::bill
