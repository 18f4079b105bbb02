#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <vector>

namespace kuz::platform {
class Db;
}

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Ventas Productos por Horas": the workbook "VENTAS X ARTICULO Y HORAS" of the start
// department's articles per hour (units and unit price with VAT), a subtotal line after each
// hour, the totals and the note. The hour boxes are completed ("9" is "9:00", empty the whole
// day) and left so in the window. Always a workbook.
platform::Status VentasProductosHorasExcel(
    const SeleccionEstadistica &sel, ContextoListado &contexto);

namespace productos_horas_excel_interno {

// An hour box completed: one or two figures get ":00", a full time stays as typed, an empty
// box takes `porDefecto`; anything else is refused with a reason naming the box.
platform::Result<QString> CompletaHora(
    const QString &texto, const QString &porDefecto, const QString &nombre);

// One article of one hour at one price: `hora` its two figures ("09"), the units summed, and
// their amount with VAT as charged (the units at the price less the ticket's discount), what
// the hour adds up.
struct VentaHora
{
    QString hora;
    QString descripcion;
    double unidades = 0;
    platform::Importe importe;
};

// The closed lines of department `dpto` from `fechaIni` to `fechaFin` and `desde` to `hasta`
// (all inclusive; two invalid times: every line, those without an hour under an empty one),
// grouped by hour, article text and unit price; in order of hour, then text by code point. `f`
// is the department's VAT figure: a rate (at most 1) adds its VAT, where the charge stored none
// (CobradoConIva). The amounts are rounded once over them all (NetoLineas at figure 1), so they
// add up to the total.
platform::Result<std::vector<VentaHora>> VentasHoras(
    platform::Db &db, int dpto, QDate fechaIni, QDate fechaFin, QTime desde, QTime hasta, double f);

// The grouped statement in place of the stored procedure.
extern const QString kSentencia;

} // namespace productos_horas_excel_interno

} // namespace kuz::stats
