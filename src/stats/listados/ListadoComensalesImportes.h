#pragma once

#include "platform/core/Result.h"
#include "stats/listado/ResumenComensales.h"

#include <QDate>

#include <vector>

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Listado Ventas Comensales/Importes": the period's closed documents per business day and
// department, one row each: tickets, covers, and the amount, food and drink net of VAT and of
// the ticket discount. The period is all it reads of the selection. The rows go into a copy of
// the site's workbook "Excel_ComensalesImportes.xlsm" of the report folder
// (`lRutaInformesExcel`), whatever the destination: the data of its very hidden sheet "Hoja2",
// read by its pivot table "Tabla_Comensales_Importes" when the copy opens. The original is only
// read; its macro is not run and no connection goes into the workbook.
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
