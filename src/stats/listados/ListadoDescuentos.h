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
// discount and discount amount, then the totals, the amounts as paid, with VAT; printed or on
// screen, no workbook form.
platform::Status ListadosDescuentos(const SeleccionEstadistica &sel, ContextoListado &contexto);

// What the charge took off the lines of one discounted document, as the statistics views hold
// it: `fuera`, its lines that take no percentage (NoAplicaDto), and `cobrado`, the sum of what
// the charge stored for every line (MiCobrado; none where a line has no stored share), both in
// the lines' terms; `tips`, the tip its payments carry, which is no sale; and `f`, its
// department's VAT figure (DevuelveIva without percentage), which brings the lines to what was
// paid.
struct LineasDescontadas
{
    platform::Importe fuera;
    std::optional<platform::Importe> cobrado;
    platform::Importe tips;
    double f = 0;
};

// The discounted documents of a discount listing's condition, by department, business date,
// ticket and delivery note (0 for none).
using ClaveDocumento = std::tuple<int, QDate, int, int>;
platform::Result<std::map<ClaveDocumento, LineasDescontadas>> LeeLineasDescontadas(
    platform::Db &db, const CondicionSql &condicion);

// A discounted document as both discount listings show it, from `antes`, its lines before any
// discount, and `club`, its club discount, both as the lines store them (net of VAT where the
// department's prices exclude it): what was charged, the discount given and the club discount,
// all three with VAT as paid (ConIvaDeLinea by the document's figure), each rounded once to the
// cent, the first two adding up to `antes` with VAT. What was charged is reckoned in the lines'
// terms, as the charge reckons it before it adds the VAT: what the charge stored where it stored
// every line's share (of a percentage, a club discount or both); otherwise `d` per cent of the
// lines that take it (rounded once, halves away from zero), and then the club off what is left.
struct DocumentoDescontado
{
    platform::Importe t; // charged
    platform::Importe a; // the discount given
    platform::Importe c; // the club discount
};
DocumentoDescontado ConDescuentoDocumento(platform::Importe antes, double d,
    platform::Importe club = {}, const LineasDescontadas &lineas = {});

} // namespace kuz::stats
