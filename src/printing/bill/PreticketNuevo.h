#pragma once

#include "platform/core/Result.h"
#include "printing/bill/DatosPreticket.h"
#include "printing/bill/PreticketNuevoEstado.h"
#include "printing/page/DispositivoPagina.h"

#include <QString>

#include <functional>
#include <memory>

// The page bill of an open table: drawn in centimetres on a page printer, with its text-printer
// lines in a print file of its own for the logo program. The run numbers the table once, marks
// it pending and draws the header; the later sections work on its state.
namespace kuz::printing::bill {

// Opens the page document of one run for a printer string; empty: AbreImpresoraPagina.
using AbrePaginaPreticket
    = std::function<platform::Result<std::unique_ptr<DispositivoPagina>>(const QString &impresora)>;

// What a caller hands the page bill.
struct LlamadaPreticketNuevo
{
    int IdDepartamento = 0; // the table's department
    bool lNif = false; // the header's tax-number lines; false once a bill completed
    QString Mesa;
    int Camarero = 0;
    bool lPapelContinuo = true;
    Llamador origen = Llamador::Ventas;
    ContextoVenta venta;
    ContextoCobro cobro;
    std::function<void()> refrescaMesas;
    // The charging dialog's totals recomputed after an all-inclusive tariff.
    std::function<void()> recalculaTotalesCobro;
    AbrePaginaPreticket abrePagina;
    // Out: the text print file's lines of the last run.
    QByteArray lineasTexto;
};

// Prints the page bill of the table in `ll`. The all-inclusive tariff is offered, the printer
// chosen and its profile loaded; then, in one transaction before anything is drawn, the table
// is numbered (once, whoever else bills it) and marked pending; then every section is drawn and
// the document ended. A failure rolls back what is open, drops the page job and is logged; the
// bill starts again once, and a second failure is told ("No se ha podido imprimir la cuenta de
// la mesa …") and returned. A missing profile is told by its loader, and a table whose lines
// went before they were numbered by "La mesa ya no tiene líneas": nothing is numbered or
// printed. A table without lines prints nothing.
platform::Status ImprimePreTicketNuevo(LlamadaPreticketNuevo &ll);

// The number decision and the pending mark of the rows in `e.lineas`, done by NumeraPreticket
// on `db` (a savepoint inside a transaction open there): the number on the locked lines is kept,
// or taken when the bill is a ticket without one, or a delivery note without one printed from
// the staging copy. Sets nTiquetMesa and nAlbaran; `lineas` gets the rows as marked, empty when
// the table's lines went meanwhile.
platform::Status NumeraPreticketNuevo(platform::Db &db, EstadoPreticketNuevo &e);

// The table's first payment slot, after the pending mark: its method (nFormaPagoMesa), the
// method's kind and amount. An invitation valued at cost from the staging copy has the staged
// rows' amounts set to 0 and pays the line body's cost total.
platform::Status PrimerPagoPreticketNuevo(EstadoPreticketNuevo &e);

// The header: the company block, the document line by kind, the table and date, the guest, the
// column heads and, for a part of an equal split, the split's rows.
platform::Status CabeceraPreticketNuevo(EstadoPreticketNuevo &e);

} // namespace kuz::printing::bill
