#pragma once

#include "data/tira/ClaveDocumento.h"
#include "documents/PaginaFacturas.h"

#include <QTime>

#include <array>
#include <vector>

// "Listado de Facturas (Detallado)": the grid's closed lines by department and document, each
// document opened by its payments and time and closed by its total.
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
// document ends where the department or the document's key changes. The caller ends the
// document.
void dibujaDetalle(PaginaFacturas &pagina, const std::vector<LineaDetalle> &lineas, bool albaran);

} // namespace kuz::documents
