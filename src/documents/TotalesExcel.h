#pragma once

#include "documents/SeleccionAnalisis.h"
#include "platform/core/Result.h"

#include <vector>

namespace kuz::stats {
class ContextoListado;
class LibroListado;
} // namespace kuz::stats

namespace kuz::documents {

class TablasFormaPago;
struct DocumentoTotales;

// The invoice totals workbook from the documents of the totals read (by department, each with
// its payment slots): per department its name, the headings, a row per document and one more
// per further paid slot, eleven summary rows and "Total (<department>)_____ " with the amount
// beside it; then the listing's eleven rows, "Total Listado_____ " with its amount and the note.
// `albaran` numbers the documents by their delivery note. `tablas` holds the descriptions
// (LlenaArrays done).
void EscribeTotalesExcel(stats::LibroListado &libro,
    const std::vector<DocumentoTotales> &documentos, bool albaran, TablasFormaPago &tablas);

// "Listado de Tickets Emitidos" to "<< Excel >>": the documents of PP and the payment
// descriptions (the chosen department's, else the terminal's) in one read, the workbook saved
// and opened; no document leaves its sheet empty.
platform::Status ImprimeTotalesExcel(
    const SeleccionAnalisis &sel, stats::ContextoListado &contexto);

} // namespace kuz::documents
