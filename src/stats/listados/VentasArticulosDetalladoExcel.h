#pragma once

#include "platform/core/Result.h"

#include <QString>

namespace kuz::platform {
class Db;
}

namespace kuz::stats {

class ContextoListado;
class SeleccionVentas;
class VentasTmp;
struct SeleccionEstadistica;

// The workbook "VENTAS X PLATOS DETALLADO" of the detailed sales by article: a row per sold
// line (and per combined article a line carries) in article order, its amount split into
// gross, taxable base, VAT, discount, invitation and return by the first department typed; a
// subtotal per article, the totals and the note. The detailed sales listing hands
// "<< Excel >>" over to it.
platform::Status VentasArticulosDetalladoExcel(
    const SeleccionEstadistica &sel, ContextoListado &contexto);

namespace detallado_libro_interno {
// The run's work rows of the selection, one per sold line and one per combined article, with
// its ticket, business date, payment method and department name; false in `hayVentas` when
// nothing was sold. The daily sales workbook shares it.
platform::Status llena(
    const SeleccionVentas &s, platform::Db &db, VentasTmp &tmp, bool &hayVentas);
} // namespace detallado_libro_interno

} // namespace kuz::stats
