#include "stats/listados/VentasPlatosFamiliaExcel.h"

#include "common/Avisos.h"

namespace kuz::stats {

// Stand-in until the workbook lands.
platform::Status VentasPlatosFamiliaExcel(const SeleccionEstadistica &, ContextoListado &)
{
    common::AvisoOpcionNoDisponible(QStringLiteral("VENTAS X PLATOS FAMILIA"));
    return {};
}

} // namespace kuz::stats
