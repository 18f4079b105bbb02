#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/ResumenComensales.h"

#include <QString>

#include <functional>
#include <vector>

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "VENTAS X COMENSALES Y HORAS": per hour of the day with documents, the tables, covers and
// amounts net of VAT and of the ticket discount, in total, food and drink, then the totals, the
// averages per table and per cover and the covers per day, as a workbook. The department range
// and the room ("Filtrar por nº Hab:", rooms beginning with the text) select; the ticked
// departments do not.
platform::Status VentasComensalesHorasExcel(
    const SeleccionEstadistica &sel, ContextoListado &contexto);

namespace comensales_horas_interno {

// One document of the hour view, as the two forms read it.
struct DocumentoHora
{
    int hora = 0;
    int departamento = 0;
    platform::Importe total;
    platform::Importe comida;
    platform::Importe bebida;
    double dto = 0;
    qint64 comensales = 0;
};

// The statement over the view, after its condition (the benchmark's floor reads it bare).
extern const QString kColumnas;
extern const QString kOrden;

// The documents meeting `condicion`, in the listings' order.
platform::Result<std::vector<DocumentoHora>> lee(
    ContextoListado &contexto, const CondicionSql &condicion);

// The closed documents of `sel` under the fields `campos`; none after the no-data notice.
platform::Result<std::vector<DocumentoHora>> documentos(
    const SeleccionEstadistica &sel, CamposEstadistica campos, ContextoListado &contexto);

// The documents added up hour by hour, each hour's figures handed to `hora` in order (the
// progress bar runs over the documents); the period's totals.
platform::Result<CifrasComensales> porHoras(const std::vector<DocumentoHora> &documentos,
    ContextoListado &contexto, const std::function<void(int, const CifrasComensales &)> &hora);

// "09-10": the hour and the next, two digits each.
QString etiquetaHora(int hora);

} // namespace comensales_horas_interno

} // namespace kuz::stats
