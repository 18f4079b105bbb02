#include "stats/listado/CondicionInvitacionDpto.h"

#include "data/lookups/FormasPago.h"
#include "stats/listado/SeleccionEstadistica.h"
#include "stats/listado/SeleccionVentas.h"
#include "stats/listado/VentasPorTicket.h"

namespace kuz::stats {

platform::Result<std::optional<CondicionSql>> CondicionInvitacionDpto(
    const SeleccionEstadistica &sel, int lugares)
{
    using R = platform::Result<std::optional<CondicionSql>>;
    const std::optional<int> dpto = DepartamentoDelIva(sel);
    if (!dpto)
        return std::optional<CondicionSql>();
    const auto codigos = data::DevuelveCodInvita(*dpto);
    if (!codigos.ok())
        return R::failureOf(codigos);
    return std::optional<CondicionSql>(CondicionInvitacion(*codigos, lugares, false));
}

} // namespace kuz::stats
