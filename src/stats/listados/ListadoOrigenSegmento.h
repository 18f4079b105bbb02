#pragma once

#include "platform/core/Result.h"

#include <QString>

#include <functional>

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Listado Origen/Segmento Venta": the tickets of the department range and the period (the only
// fields it honours) that carry a sale origin and segment, one workbook row each with its
// covers, discount, amounts without VAT and averages per cover, then the total covers and the
// tickets of each origin and segment. Always a workbook, whatever the destination.
platform::Status ListadoOrigenSegmentoVenta(
    const SeleccionEstadistica &sel, ContextoListado &contexto);

struct CondicionSql;

namespace origen_segmento_interno {
// Called between the listing's two reads (tests let another terminal write there).
extern std::function<void()> entreLecturas;
// The listing's two statements (the summary, the detail) for a condition, each bound with the
// condition's values: what its benchmark reads bare.
struct SentenciasOrigenSegmento
{
    QString resumen;
    QString detalle;
};
SentenciasOrigenSegmento sentencias(const CondicionSql &condicion);
} // namespace origen_segmento_interno

} // namespace kuz::stats
