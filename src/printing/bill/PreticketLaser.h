#pragma once

#include "platform/core/Result.h"
#include "printing/bill/DatosPreticket.h"
#include "printing/bill/PaginaCuenta.h"
#include "printing/bill/PreticketNuevo.h"

#include <QString>

#include <functional>

// The bill of an open table on the department's page printer, the default page layout: the
// establishment header, the document and table lines, the grouped lines in columns, the tax
// totals, the payments and the closing lines, in centimetres from position tables.
namespace kuz::printing::bill {

struct LlamadaPreticketLaser
{
    int IdDepartamento = 0;
    bool lNif = false; // in and out: false once the bill ends, however it ends
    QString Mesa;
    int Camarero = 0;
    bool bSinNif = false; // no tax-number block in the header
    Llamador origen = Llamador::Ventas;
    ContextoVenta venta;
    ContextoCobro cobro;
    std::function<void()> refrescaMesas;
    std::function<void()> recalculaTotalesCobro;
    AbrePaginaPreticket abrePagina; // tests: a recording page; empty: AbreImpresoraPagina
};

// Prints the table's bill. The lines are read and, in one transaction before anything is
// drawn, the table is numbered (once, whoever else bills it) and exactly the rows read are
// marked pending; printed from the sales screen or for an all-inclusive room, those rows then
// get the pending cash slot. A table without lines begins no document. With the no-print toggle
// down the document is dropped after the marks. A failure while drawing drops the document,
// writes one error row and is told ("No se ha podido imprimir la cuenta de la mesa …"); the
// number stays and a reprint reuses it.
platform::Status ImprimePreticketLaser(LlamadaPreticketLaser &ll);

// How a page bill of an open table runs: the all-inclusive question, the printer by its rules
// (the charging dialog's second-printer toggle naming the department's printer of selector
// `selectorSegunda`), then `corre` on that printer; its failure drops the document, writes one
// error row and is told. `ll.lNif` is false and the margins as they were however it ends.
platform::Status CorreCuentaLaser(LlamadaPreticketLaser &ll, int selectorSegunda,
    const std::function<platform::Status(const QString &impresora)> &corre);

} // namespace kuz::printing::bill
