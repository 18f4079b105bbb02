#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "printing/bill/PreticketNuevo.h"
#include "printing/bill/ReciboTexto.h"

// The split bill on the department's page printer: one document for the part, over the split
// receipt's model (its part amount, lines, totals and slots), drawn from position tables in
// centimetres.
namespace kuz::printing::bill {

struct ReciboLaser : ReciboTexto
{
    // The header's tax-number form: with it the company block is left out (the split window
    // always asks for it).
    bool bFormaNif = true;
    AbrePaginaPreticket abrePagina; // tests: a recording page; empty: AbreImpresoraPagina
};

// Prints the page receipt of one part of amount `parte` of the table in `p`: the all-inclusive
// offer, the printer and its profile, then, in one transaction before the document begins, the
// number (taken once, whoever else bills the table) and the pending mark on exactly the rows
// read; an all-inclusive room or an invitation at cost then gets its pending slot on those rows.
// The part's page works on the part: its total is `parte`, its base and VAT split as the fiscal
// records split it, the discount shown as the part's share with its tax, and no payment of the
// whole table.
// A table without lines begins no document. With the no-print toggle down the document is
// dropped after the marks. A failure while drawing drops the document, writes one error row and
// is told ("No se ha podido imprimir la cuenta de la mesa …"); the number stays for a reprint.
// `p.lImprimeNif` is false afterwards.
platform::Status ImprimeDivisionLaser(ReciboLaser &p, platform::Importe parte);

} // namespace kuz::printing::bill
