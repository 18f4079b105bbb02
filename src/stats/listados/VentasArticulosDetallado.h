#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QString>

#include <functional>
#include <utility>

namespace kuz::stats {

class ContextoListado;
struct FilaVentasTmp;
struct SeleccionEstadistica;

// "Ventas x Articulos Detallado": every article description sold in the selection (a combined
// article under its own), with units, amount net of VAT and of the line discounts, average and
// cost by the VAT figure of the first department typed; the summary, the totals and the note.
// For "<< Excel >>" the detailed article sales workbook instead.
platform::Status VentasArticulosDetallado(
    const SeleccionEstadistica &sel, ContextoListado &contexto);

namespace articulos_detallado_interno {
// The columns of the listing's sales statement and what follows its condition (the
// benchmark's floor reads them bare); the combined articles are read as the dish listing
// reads them.
extern const QString kColumnasVentas;
extern const QString kGrupoVentas;
// Called once the run's rows are read, before its text is written (tests let another
// terminal run there).
extern std::function<void()> antesDelTexto;
} // namespace articulos_detallado_interno

} // namespace kuz::stats
