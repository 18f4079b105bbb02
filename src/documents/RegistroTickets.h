#pragma once

#include "data/tira/ClaveDocumento.h"
#include "documents/SeleccionAnalisis.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <array>
#include <optional>
#include <vector>

namespace kuz::platform {
class Db;
}

namespace kuz::stats {
class ContextoListado;
class LibroListado;
} // namespace kuz::stats

namespace kuz::documents {

class TablasFormaPago;

// One closed line of the detailed register, with its looked-up descriptions.
struct LineaRegistro
{
    data::ClaveDocumento clave;
    QDate fechaHotel;
    QString dpto; // the department's description
    QString articulo; // "Desc(product)", or the product alone
    QString habitacion;
    QString mesa;
    QTime hora;
    double unidades = 0;
    platform::Importe importe; // a Null one reads 0
    std::array<platform::Importe, 5> impIva {}; // the slots' amounts with VAT, Null as 0
    QString formaPago; // the slot-0 method
    std::array<std::optional<QString>, 4> pagos; // slots 1 to 4; none when no method matches
    int comensales = 0;
};

// The lines of the closed documents of the selection's hotel dates and department, by
// department and document, in one read: tickets for "Tickets", delivery notes for "Albaranes",
// every document for any other kind (numbered as tickets are). A line whose department,
// product or slot-0 method has no row is left out.
platform::Result<std::vector<LineaRegistro>> LeeRegistro(
    platform::Db &db, const SeleccionAnalisis &sel);

// The register sheet "REGISTRO TICKETS KUZ DETALLADO" from `lineas` (not empty): the header,
// a heading row per department, a row per line (date and number on a document's first row
// only), eleven subtotal rows per department over `tablas`' descriptions, the total of every
// document as a number beside its label. `tablas` holds the descriptions (LlenaArrays done);
// its amounts are cleared at each department.
void EscribeRegistro(stats::LibroListado &libro, const std::vector<LineaRegistro> &lineas,
    const SeleccionAnalisis &sel, QDate hoy, TablasFormaPago &tablas);

// The "Mandar a Excel" command: reads the lines and the payment descriptions in one read
// transaction; no line gives "No existen datos que cumplan esa condición..." and no workbook;
// else the register is saved and opened and "Fichero generado" is told.
platform::Status RegistroTicketsExcel(
    const SeleccionAnalisis &sel, stats::ContextoListado &contexto);

} // namespace kuz::documents
