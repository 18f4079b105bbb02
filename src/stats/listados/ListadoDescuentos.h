#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QDate>

#include <map>
#include <optional>
#include <tuple>

namespace kuz::platform {
class Db;
}

namespace kuz::stats {

class ContextoListado;
struct CondicionSql;
struct SeleccionEstadistica;

// "Listado de Descuentos": the discounted documents of the department range and the period
// (the only fields it honours), one line each with its date, amount, percentage, staff
// discount and discount amount, then the totals; printed or on screen, no workbook form.
platform::Status ListadosDescuentos(const SeleccionEstadistica &sel, ContextoListado &contexto);

// What the charge took off the lines of one discounted document, as the statistics views hold
// it: `fuera`, its lines that take no percentage (NoAplicaDto), and `cobrado`, the sum of what
// the charge stored for every line (MiCobrado; none where a line has no stored share).
struct LineasDescontadas
{
    platform::Importe fuera;
    std::optional<platform::Importe> cobrado;
};

// The discounted documents of a discount listing's condition, by department, business date,
// ticket and delivery note (0 for none).
using ClaveDocumento = std::tuple<int, QDate, int, int>;
platform::Result<std::map<ClaveDocumento, LineasDescontadas>> LeeLineasDescontadas(
    platform::Db &db, const CondicionSql &condicion);

// A discounted document as both discount listings show it, from `antes`, its amount before
// any discount: what was charged, and the discount given, `antes` less what was charged, so
// that the two add up to `antes` to the cent. A percentage is what the charge stored where it
// stored every line's share (its club discount with it); otherwise `d` per cent of the lines
// that take it, worked out as the charge does (rounded once, halves away from zero), and then
// a club discount `club` off what is left.
struct DocumentoDescontado
{
    platform::Importe t; // charged
    platform::Importe a; // the discount given
};
DocumentoDescontado ConDescuentoDocumento(platform::Importe antes, double d,
    platform::Importe club = {}, const LineasDescontadas &lineas = {});

} // namespace kuz::stats
