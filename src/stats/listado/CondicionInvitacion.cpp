/*
 * Builds the condition that a payment column holds an invitation method, from the codes looked up
 * for the selection's department. The result has three outcomes the caller must tell apart: a
 * failure, nothing, or a condition.
 */
#include "stats/listado/CondicionInvitacion.h"

#include "data/lookups/FormasPago.h"
#include "stats/listado/SeleccionEstadistica.h"
#include "stats/listado/SeleccionVentas.h"

#include <QStringList>

namespace kuz::stats {

using platform::Result;

Result<std::optional<CondicionSql>> CondicionInvitacion(
    const SeleccionEstadistica &sel, int plazas, const QString &columna)
{
    using R = Result<std::optional<CondicionSql>>;
    const std::optional<int> dpto = DepartamentoDelIva(sel);
    if (!dpto)
        return std::optional<CondicionSql>();
    const auto codigos = data::DevuelveCodInvita(*dpto);
    if (!codigos.ok())
        return R::failureOf(codigos);
    CondicionSql c;
    QStringList marcas;
    for (int i = 0; i < plazas; ++i) {
        // `plazas` must not exceed the number of codes the lookup returns, as the index is not
        // checked.
        const int codigo = (*codigos)[size_t(i)];
        if (codigo == -1)
            continue;
        marcas << QStringLiteral("?");
        c.valores << codigo;
    }
    // Codes 5, -1 and 8 give "Fp0 IN (?,?)"; with no code left, "1 = 0" replaces an empty list.
    c.sql = marcas.isEmpty() ? QStringLiteral("1 = 0")
                             : columna + QStringLiteral(" IN (") + marcas.join(u',') + u')';
    return std::optional<CondicionSql>(c);
}

} // namespace kuz::stats
