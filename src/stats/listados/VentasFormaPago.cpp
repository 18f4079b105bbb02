#include "stats/listados/VentasFormaPago.h"

#include "stats/listado/CobrosFormaPago.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/SeleccionVentas.h"
#include "stats/listados/VentasFormaPagoExcel.h"
#include "stats/listados/VentasFormaPagoIva.h"

namespace kuz::stats {

using platform::Result;
using platform::Status;

Result<CondicionSql> forma_pago_interno::condicionTiquets(const SeleccionEstadistica &sel)
{
    SeleccionEstadistica propia = sel;
    propia.diaActual = false;
    return CondicionEstadistica(propia,
        CampoEstadistica::ListaDepartamentos | CampoEstadistica::RangoDepartamentos
            | CampoEstadistica::Periodo);
}

Result<CondicionSql> forma_pago_interno::condicionFormas(const SeleccionEstadistica &sel)
{
    ColumnasCondicion columnas;
    columnas.departamento = QStringLiteral("IdDepartamento");
    return CondicionEstadistica(sel,
        CampoEstadistica::ListaDepartamentos | CampoEstadistica::RangoDepartamentos, {}, columnas);
}

Result<std::optional<CobrosFormaPago::Lectura>> forma_pago_interno::lee(
    const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    using R = Result<std::optional<CobrosFormaPago::Lectura>>;
    const auto dpto = DepartamentoDelIva(sel);
    if (!dpto)
        return std::optional<CobrosFormaPago::Lectura>();
    const auto formas = condicionFormas(sel);
    if (!formas.ok())
        return R::failureOf(formas);
    const auto condicion = condicionTiquets(sel);
    if (!condicion.ok())
        return R::failureOf(condicion);
    return CobrosFormaPago::leeConTiquets(contexto, *dpto, *formas, *condicion, false, false);
}

Status VentasFormaPago(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    if (sel.destino.tipo == DestinoListado::Tipo::Libro)
        return VentasFormaPagoExcel(sel, contexto);
    if (sel.cIvaIncluido)
        return VentasFormaPagoIva(sel, contexto);
    auto leido = forma_pago_interno::lee(sel, contexto);
    if (!leido.ok() || !leido->has_value())
        return leido.ok() ? Status() : Status::failureOf(leido);
    auto &[cobros, filas] = *leido.value();

    ListadoTexto &t = contexto.texto(QStringLiteral("VENTAS POR FORMA DE PAGO"), true);
    t.columnas(CobrosFormaPago::encabezados(), 3, 71);
    t.cabecera();
    CifrasCobro total;
    cobros.porTurnos(
        filas, contexto, [&](const QString &turno) { cobros.bloqueTexto(t, turno, total); });
    CobrosFormaPago::totalesTexto(t, total, QStringLiteral("Importes sin I.V.A."));
    return t.entrega();
}

} // namespace kuz::stats
