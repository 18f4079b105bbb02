/*
 * Joins the selection's own condition with the invitation payment condition for the selected
 * department. The selection is checked first, so a wrong box is reported before the department is
 * asked for.
 */
#include "stats/listado/CondicionInvitacionDpto.h"

#include "data/lookups/FormasPago.h"
#include "stats/listado/SeleccionEstadistica.h"
#include "stats/listado/SeleccionVentas.h"
#include "stats/listado/VentasPorTicket.h"

namespace kuz::stats {

platform::Result<std::optional<CondicionSql>> CondicionInvitacionDpto(
    const SeleccionEstadistica &sel, CamposEstadistica campos, int lugares)
{
    using R = platform::Result<std::optional<CondicionSql>>;
    SeleccionEstadistica propia = sel;
    // Cleared on a copy, so the period filters on FechaHotel even when the window has the
    // current-day option set.
    propia.diaActual = false;
    const auto base = CondicionEstadistica(propia, campos);
    if (!base.ok())
        return R::failureOf(base);
    const std::optional<int> dpto = DepartamentoDelIva(sel);
    if (!dpto)
        return std::optional<CondicionSql>();
    const auto codigos = data::DevuelveCodInvita(*dpto);
    if (!codigos.ok())
        return R::failureOf(codigos);
    CondicionSql c = CondicionInvitacion(*codigos, lugares, false);
    if (!base->sql.isEmpty()) {
        // Text and values are joined in the same order, base first, because the placeholders are
        // bound by position.
        c.sql = base->sql + QStringLiteral(" AND ") + c.sql;
        c.valores = base->valores + c.valores;
    }
    return std::optional<CondicionSql>(c);
}

} // namespace kuz::stats
