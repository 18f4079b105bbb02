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
    auto leidas = CobrosFormaPago::lee(contexto.db(), terminal::Param.nCodDpto);
    if (!leidas.ok())
        return Status::failureOf(leidas);
    CobrosFormaPago &cobros = leidas.value();
    const auto filas = CobrosFormaPago::tiquets(contexto.db(), *condicion, true, true);
    if (!filas.ok())
        return Status::failureOf(filas);
    if (filas->empty()) {
        contexto.avisoSinDatos();
        return {};
    }

    ListadoTexto &t = contexto.texto(QStringLiteral("VENTAS POR FORMA DE PAGO"), true);
    t.columnas(CobrosFormaPago::encabezados(), 3, 71);
    t.cabecera();
    // A document is its department's ticket or delivery note: the same number in two
    // departments is two documents.
    std::tuple<int, int, int> ultimo { -1, -1, -1 };
    const int n = int(filas->size());
    contexto.progreso(n, 1);
    for (int i = 0; i < n; ++i) {
        const FilaCobro &fila = (*filas)[size_t(i)];
        const std::tuple<int, int, int> documento { fila.departamento, fila.tiquet, fila.albaran };
        if (documento != ultimo) {
            cobros.suma(fila);
            ultimo = documento;
        }
        contexto.progreso(i + 1);
    }
    for (size_t i = 0; i < cobros.formas().size(); ++i)
        t.detalle(CobrosFormaPago::linea(cobros.formas()[i].descripcion, cobros.cifras(i)));
    const CifrasCobro total = cobros.subtotal();
    t.bloque(ListadoTexto::kLimiteGrupo);
    t.linea(t.trazo(3, 71));
    t.linea(CobrosFormaPago::linea(QStringLiteral("Total"), total));
    t.linea(t.trazo(3, 71));
    t.linea();
    t.bloque(ListadoTexto::kLimiteGrupo);
    t.linea();
    t.linea(t.trazo(3, 71));
    t.linea(CobrosFormaPago::linea(QStringLiteral("Totales:"), total));
    t.linea(t.trazo(3, 71));
    t.nota(QStringLiteral("Importes con I.V.A."));
    return t.entrega();
}

} // namespace kuz::stats
