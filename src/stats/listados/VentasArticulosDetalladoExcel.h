#pragma once

#include "platform/core/Result.h"
#include "stats/listado/LibroListado.h"
#include "stats/listado/SeleccionVentas.h"

#include <QString>

#include <vector>

namespace kuz::platform {
class Db;
}

namespace kuz::stats {

class ContextoListado;
class VentasTmp;
struct FilaVentasTmp;
struct SeleccionEstadistica;

// The workbook "VENTAS X PLATOS DETALLADO" of the detailed sales by article: a row per sold
// line (and per combined article a line carries) in article order, its amount split into
// gross, taxable base, VAT, discount, invitation and return by the first department typed; a
// subtotal per article, the totals and the note. The detailed sales listing hands
// "<< Excel >>" over to it.
platform::Status VentasArticulosDetalladoExcel(
    const SeleccionEstadistica &sel, ContextoListado &contexto);

namespace detallado_libro_interno {
inline const QString kTitulo = QStringLiteral("VENTAS X PLATOS DETALLADO");
// The run's work rows of the selection, one per sold line and one per combined article, with
// its ticket, business date, payment method, department name and that department's VAT figure
// (`fIva`); false in `hayVentas` when nothing was sold (the combined articles alone are no
// sale). The daily sales workbook shares it.
platform::Status llena(const SeleccionVentas &s, platform::Db &db, VentasTmp &tmp, bool &hayVentas);
// Both workbooks' start: the fill of `listado`'s selection, then the workbook to write; none
// when nothing was sold, after the notices "No existen datos..." and "Listado Finalizado".
platform::Status empieza(const SeleccionEstadistica &sel, ListadoVentas listado,
    ContextoListado &contexto, VentasTmp &tmp, LibroListado *&libro);
// What a row's lines were charged: their share of the ticket's discount as the charge stored
// it, or their units at its amount less the discount (Cobrado), to the ten-thousandth.
platform::Importe CobradoDetallado(const FilaVentasTmp &fila);
// The rows' amounts with VAT at the VAT figure `f` (a rate, at most 1, adds its VAT): what they
// were charged (CobradoConIva), rounded once over the rows (NetoLineas), so that they add up to
// the total.
std::vector<platform::Importe> BrutosDetallado(const std::vector<FilaVentasTmp> &filas, double f);
// Rows 1 to 6 of both workbooks.
CabeceraLibro cabecera(const SeleccionEstadistica &sel);
// Their end: the workbook saved and opened, then "Listado Finalizado".
platform::Status termina(LibroListado &libro);
// The columns of the two statements and what follows their condition (the benchmark's floor
// reads them bare).
extern const QString kColumnasVentas;
extern const QString kOrdenVentas;
extern const QString kColumnasCombinados;
extern const QString kOrdenCombinados;
} // namespace detallado_libro_interno

} // namespace kuz::stats
