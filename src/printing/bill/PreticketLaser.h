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

// How every page bill of the table runs: the all-inclusive offer, the printer by its rules,
// then `corrida` with that printer string; the tax-number flag is down and the margins as they
// were however it ends, and a failure ends as TerminaCuentaFallida says.
platform::Status CorreCuentaLaser(LlamadaPreticketLaser &ll,
    const std::function<platform::Status(const QString &impresora)> &corrida);

// Prints the table's bill. The lines are read and, in one transaction before anything is
// drawn, the table is numbered (once, whoever else bills it) and exactly the rows read are
// marked pending; printed from the sales screen or for an all-inclusive room, those rows then
// get the pending cash slot. A table without lines begins no document. With the no-print toggle
// down the document is dropped after the marks. A failure while drawing drops the document,
// writes one error row and is told ("No se ha podido imprimir la cuenta de la mesa …"); the
// number stays and a reprint reuses it.
platform::Status ImprimePreticketLaser(LlamadaPreticketLaser &ll);

} // namespace kuz::printing::bill
