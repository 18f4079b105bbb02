#pragma once

#include "platform/core/Result.h"

#include <QString>

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Listado Productos x Fecha Alta": the products added between the period's two dates (both
// included), family by family, with the base price, the eight tariff prices, the cost price,
// the type and the date added; a family block where the family's description changes (a
// family without description opens none). For "<< Excel >>" the same as a workbook with the
// type legend under it. Only the destination and the two dates are read.
platform::Status ListProductosFechaAlta(const SeleccionEstadistica &sel, ContextoListado &contexto);

namespace productos_alta_interno {

// The products with their family, added between two bound dates (the benchmark's floor reads
// it bare).
extern const QString kSentencia;

} // namespace productos_alta_interno

} // namespace kuz::stats
