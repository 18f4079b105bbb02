#pragma once

#include "platform/core/Result.h"

#include <QString>
#include <QVariantList>

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// The workbook "VENTAS X PLATOS FAMILIA": the lines of the selection and the combined articles
// they carry, summed per article text within each family, net of VAT, with their cost and
// ratio; a subtotal per family, the totals and the note. The total sales and the dish sales by
// family listings hand "<< Excel >>" over to it. A start hour typed as a whole hour goes back
// to the window completed ("9" becomes "9:00"); the room filter is unticked and emptied at the
// end of every run that passed its checks. With `conIva` (the total sales listing, which lists
// with VAT) the amounts are as charged, with VAT on top where a line's department's prices
// exclude it, and the note says so.
platform::Status VentasPlatosFamiliaExcel(
    const SeleccionEstadistica &sel, ContextoListado &contexto);
platform::Status VentasPlatosFamiliaExcelConIva(
    const SeleccionEstadistica &sel, ContextoListado &contexto, bool conIva);

namespace platos_familia_libro_interno {
// The workbook's two statements over a selection and their values (the benchmark's floor
// reads them bare).
struct Sentencias
{
    QString ventas;
    QVariantList valoresVentas;
    QString combinados;
    QVariantList valoresCombinados;
};
platform::Result<Sentencias> sentencias(const SeleccionEstadistica &sel);
} // namespace platos_familia_libro_interno

} // namespace kuz::stats
