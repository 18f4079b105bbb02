#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "printing/bill/PreticketComprimido.h"

#include <QByteArray>

#include <optional>

// The payment-only ticket of an open table: the whole 52-column bill on the table's first
// print; printed again for a table already billed (a copy), most header, line and total lines
// become empty while the payment lines print in full. It shares the bill's state, numbering
// and grouped read; these are its own running values and sections.
namespace kuz::printing::bill {

inline constexpr int kAnchoSoloPago = 52;

struct PreticketSoloPago : Preticket
{
    int ancho = kAnchoSoloPago; // the columns of the rules and the client block
    // A handheld's text bill: its own tax labels, payment and closing lines, no copy forms, a
    // printer it must have and a send the no-print toggle always holds back.
    bool pda = false;
    // ---- Set by the run ----
    MonedaComprimido moneda = MonedaComprimido::Ninguna;
    bool copia = false; // the table was billed before (lCopiaPreticket)
    int nTiquet = 0; // the ticket number; 0 for a delivery note
    int nCopias = 0; // the copies of the last send
    bool enviado = false; // the printer took the ticket

    // ---- Running values of the sections ----
    platform::Importe nBaseLineas; // the lines without VAT
    platform::Importe nTotalLineas; // the lines as priced, then the bill total after discounts
    platform::Importe nCosteCopa;
    platform::Importe nImporteDto;
    int nFormaPago0 = 0; // the slot being printed (the last one read afterwards)
    int nTipoPago0 = 0;
    platform::Importe nImportePago0;
    platform::Importe nTotalPagos;
    std::optional<platform::Importe> nImportePagoDto;
    std::optional<QByteArray> cDescFormaPago; // none until a slot is read
};

// Prints the payment-only ticket of the table in `p`: the all-inclusive offer, the printer and
// its profile, the number and the pending mark (once, in one transaction, before the first line
// is written: a copy finds the number and takes none), the pending slot, every section and the
// send with the retry question. A table without lines prints and numbers nothing; without a
// printer the table is numbered and nothing is sent. Any failure shows "No se ha podido
// imprimir la cuenta de la mesa …" and comes back with nothing sent. `p.lImprimeNif` is False
// afterwards.
platform::Status ImprimeTicketSoloPago(PreticketSoloPago &p);

// The bill a handheld's "T" asks for on a paged receipt printer: this ticket's run in the
// handheld's style. `nDpto` and `venta.codDpto` are both the frame's department (its tax,
// counters, printer, split rows, methods and copies), the caller `Llamador::Otro`, no charge
// open. A department without a printer fails before anything is numbered; any failure writes
// one error row and is told; a retry declined fails too, with nothing sent. `p.lImprimeNif` is
// left as it came.
platform::Status ImprimePreTicketPDA(PreticketSoloPago &p);

using SeccionSoloPago = platform::Status (*)(PreticketSoloPago &);

// The number and the pending mark of the table in `p`, committed before the first line is
// written (a savepoint of a close that prints from its staging copy); a copy finds the number
// and takes none. `porTipo` reads the grouped lines by product type; `comensalesCero` sets the
// rows' covers to 0 too.
platform::Status NumeraSoloPago(
    PreticketSoloPago &p, bool porTipo = false, bool comensalesCero = false);
// Writes the print file and sends it with the retry question, `copiasFormaPago` the copies of
// the method that decides them (-1 without a row). The sales screen's no-print toggle holds
// back the paged send, and the whole one too when `noImpresionEntero`; not sent, the print file
// stays where it is.
platform::Status EnviaSoloPago(PreticketSoloPago &p, int copiasFormaPago, bool noImpresionEntero);

// The sections, in the order the run calls them; each writes into `p.trabajo`.
// The document, table and room lines and the column heading between two rules.
platform::Status EscribeCabeceraSoloPago(PreticketSoloPago &p);
// The split bill's rows (when the table is a part of one) and the grouped lines; builds
// nBaseLineas and nTotalLineas.
platform::Status EscribeLineasSoloPago(PreticketSoloPago &p);
// One order line: units right-aligned in `anchoUds`, the description as given, the price in 6
// and the amount in 7 columns, in the printer's code page.
QByteArray LineaPedidoCuenta(const TrabajoTexto &j, int anchoUds, const QString &uds,
    const QString &desc, const QString &precio, const QString &importe);
// The rows of the bill this table is a part of, for information (summed nowhere), and the
// short separator; in euros whatever the currency when `enEuros`.
platform::Status EscribeEscoteCuenta(PreticketSoloPago &p, bool enEuros);
// The rule, the first slot as read, the discounts, subtotal, tax and total by the VAT mode and
// the currency; leaves nTotalLineas discounted.
platform::Status EscribeTotalesSoloPago(PreticketSoloPago &p);
// The pending slot (from the sales screen or for an all-inclusive room) or the invitation at
// cost, written on the rows read and shown on the first row.
platform::Status GuardaPendienteSoloPago(PreticketSoloPago &p);
// The slots as they stand after the pending slot, or the lines of a table with no payment;
// then the all-inclusive, discount, other-services and other-currency lines.
platform::Status EscribePagosSoloPago(PreticketSoloPago &p);
// Client block, received and change, thanks, signature boxes, feed and cut.
platform::Status EscribeCierreSoloPago(PreticketSoloPago &p);

} // namespace kuz::printing::bill
