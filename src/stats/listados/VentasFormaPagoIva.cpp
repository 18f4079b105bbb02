#include "stats/listados/VentasFormaPagoIva.h"

#include "stats/listado/CobrosFormaPago.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ListadoTexto.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <tuple>

namespace kuz::stats {

using platform::Status;

Status VentasFormaPagoIva(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    // Only the range boxes and the period, on the business date.
    SeleccionEstadistica propia = sel;
    propia.diaActual = false;
    const auto condicion = CondicionEstadistica(
        propia, CampoEstadistica::RangoDepartamentos | CampoEstadistica::Periodo);
    if (!condicion.ok())
        return Status::failureOf(condicion);
    auto leido = CobrosFormaPago::leeConTiquets(
        contexto, terminal::Param.nCodDpto, {}, *condicion, true, true);
    if (!leido.ok() || !leido->has_value())
        return leido.ok() ? Status() : Status::failureOf(leido);
    auto &[cobros, filas] = *leido.value();

    ListadoTexto &t = contexto.texto(QStringLiteral("VENTAS POR FORMA DE PAGO"), true);
    t.columnas(CobrosFormaPago::encabezados(), 3, 71);
    t.cabecera();
    // A document is its department's ticket or delivery note: the same number in two
    // departments is two documents.
    std::tuple<int, int, int> ultimo { -1, -1, -1 };
    const int n = int(filas.size());
    contexto.progreso(n, 1);
    for (int i = 0; i < n; ++i) {
        const FilaCobro &fila = filas[size_t(i)];
        const std::tuple<int, int, int> documento { fila.departamento, fila.tiquet, fila.albaran };
        if (documento != ultimo) {
            cobros.suma(fila);
            ultimo = documento;
        }
        contexto.progreso(i + 1);
    }
    // One block: its "Total" and the "Totales:" read the same.
    cobros.redondea();
    CifrasCobro total;
    cobros.bloqueTexto(t, QStringLiteral("Total"), total);
    CobrosFormaPago::totalesTexto(t, total, QStringLiteral("Importes con I.V.A."));
    return t.entrega();
}

} // namespace kuz::stats
