#pragma once

#include "platform/core/Result.h"
#include "stats/listado/ResumenComensales.h"

#include <QDate>

#include <vector>

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Listado Ventas Comensales/Importes": the period's closed documents per business day and
// department, one workbook row each: tickets, covers, and the amount, food and drink net of
// VAT and of the ticket discount. The period is all it reads of the selection; always a
// workbook, whatever the destination.
platform::Status ListadoComensalesImportes(
    const SeleccionEstadistica &sel, ContextoListado &contexto);

namespace comensales_importes_interno {

struct DiaDepartamento
{
    QDate fecha;
    int departamento = 0;
    CifrasComensales cifras;
};

// The rows of the sheet, by day and department; a period that ends before it starts is
// refused with a Spanish reason.
platform::Result<std::vector<DiaDepartamento>> lee(
    const SeleccionEstadistica &sel, ContextoListado &contexto);

} // namespace comensales_importes_interno

} // namespace kuz::stats
