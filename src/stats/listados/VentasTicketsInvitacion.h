#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "stats/listado/ListadoFamiliaArticulo.h"

#include <QString>

#include <optional>
#include <vector>

namespace kuz::stats {

class ContextoListado;
struct CondicionSql;
struct SeleccionEstadistica;

// "VENTAS POR PLATOS (Familias) (Solo Invitaciones)": the dishes served on invitation tickets
// of the selection by family, with units, amount net of VAT and average; a block per family,
// the last one with the inviting line, and the totals with the cost. For "<< Excel >>" the
// sheet of the dishes with their codes and cost and the families' rows, without totals.
platform::Status VentasTicketsInvitacion(
    const SeleccionEstadistica &sel, ContextoListado &contexto);

namespace tickets_invitacion_interno {

// One invitation line as the listing reads it.
struct LineaInvitacion
{
    int departamento = 0;
    QString familia; // trimmed; empty when none
    QString descripcion; // trimmed; empty when none
    int codigo = 0;
    int categoria = 0;
    double unidades = 0;
    platform::Importe miTotal;
    std::optional<platform::Importe> precioCoste;
};

// What a line adds to its dish at VAT figure `f`: units and cost (its amount is its share of
// the net of all the lines, from cifrasNetas).
struct CifrasInvitacion
{
    platform::Importe unidades;
    platform::Importe importe;
    platform::Importe coste;
};
CifrasInvitacion cifras(const LineaInvitacion &linea, double f);
// Every line's figures at its department's VAT figure, the amounts their shares of the net of
// them all (NetoLineas), so that the dishes add up to the families and the totals.
platform::Result<std::vector<CifrasInvitacion>> cifrasNetas(
    const std::vector<LineaInvitacion> &lineas);

// The statement's columns and its order (the benchmark's floor reads them).
extern const QString kSentencia;
extern const QString kOrden;

// The lines meeting the condition, by family and dish (code point, none first), each dish's
// lines in the order they were closed.
platform::Result<std::vector<LineaInvitacion>> lee(
    ContextoListado &contexto, const CondicionSql &condicion);

// The text form's body.
FormatoFamiliaArticulo formato();

} // namespace tickets_invitacion_interno

} // namespace kuz::stats
