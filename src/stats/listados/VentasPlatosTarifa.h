#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "stats/listado/ListadoFamiliaArticulo.h"

#include <QString>

#include <array>
#include <vector>

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// A sold line as the tariff comparison reads it: its dish, its department (whose VAT figure
// applies), its units, its unit price under each of the three prices (0 where the line was
// not sold at it), its whole amount and its currency. `lineas` counts the equal lines it
// stands for.
struct LineaTarifa
{
    QString familia;
    QString descripcion;
    int departamento = 0;
    double unidades = 0;
    platform::Importe precios[3];
    platform::Importe miTotal;
    QString moneda;
    qint64 lineas = 1;
    double dto = 0; // the ticket's discount, per cent
};

// What one line was charged at price 1, 2 and 3, in its own currency (one of its lines): its
// units at each price it has, less the ticket's discount; a line with no price, its amount at
// price 1.
std::array<platform::Importe, 3> BrutosTarifa(const LineaTarifa &linea);

// What one line adds to its dish, in column order: units and amount at price 1, at price 2,
// at price 3. Units count, rounded half to even, at each price the line has; amounts are
// net of `f` (above 1 only) and rounded per line, in euros: "PTA" converted without the VAT
// division, another currency adds units only. A line with no price but an amount adds it to
// amount 1 and no units. The listing takes the euro amounts net once over all its rows.
std::vector<platform::Importe> CifrasTarifa(const LineaTarifa &linea, double f);

// "Ventas por platos(Tarifas)": per dish within its family the units and the net amount sold
// at each of the three prices, a totals line per family and for the listing. Only the
// department range, the period and the family and code ranges count. Text only: "<< Excel >>"
// is a printer of that name.
platform::Status VentasPlatosTarifa(const SeleccionEstadistica &sel, ContextoListado &contexto);

} // namespace kuz::stats
