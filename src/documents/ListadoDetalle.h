#pragma once

#include "data/tira/ClaveDocumento.h"
#include "documents/PaginaFacturas.h"
#include "documents/SeleccionAnalisis.h"
#include "platform/core/Result.h"
#include "platform/forms/GroupGrid.h"

#include <QTime>

#include <array>
#include <vector>

// "Listado de Facturas (Detallado)": the grid's closed lines by department and document, each
// document opened by its payments and time and closed by its total.
namespace kuz::platform {
class Db;
} // namespace kuz::platform

namespace kuz::documents {

// One line of the grid, as the listing prints it.
struct LineaDetalle
{
    QString Dpto; // the department's description
    data::ClaveDocumento clave;
    std::array<QString, 4> descripcion; // DescFormaPago of slots 0 to 3 in its department
    std::array<Importe, 4> imp {};
    QTime Hora;
    QVariant Sec;
    QVariant Uni;
    QString Producto;
    Importe SubTotal;
    int numero(bool albaran) const { return albaran ? clave.albaran : clave.nTiquet; }
};

// Draws the listing of `lineas` in the grid's order and its footnote; nothing for no line. A
// document ends where the department or the document's key changes. Each line listed advances
// the page by its position. The caller ends the document.
void dibujaDetalle(PaginaFacturas &pagina, const std::vector<LineaDetalle> &lineas, bool albaran);

// The grid's rows as the listing prints them: SubTotal is Unidades × Importe; the payment slots
// and time come from the document's first line in PP (empty for a document PP lacks).
platform::Result<std::vector<LineaDetalle>> lineasDetalle(
    platform::Db &db, const platform::GroupedRows &filas);

// Prints the grid's rows on the printer in cImp when it names one, else the current page
// printer, reading PP on the context's connection, under its busy pointer and with its progress
// bar counting the rows (back at rest at the end); nothing for no row. The printer's or a
// reading's failure comes back.
platform::Status ImprimeDetalle(const SeleccionAnalisis &sel, const platform::GroupedRows &filas,
    stats::ContextoListado &contexto);

} // namespace kuz::documents
