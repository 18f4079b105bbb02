#pragma once

#include "closing/exportaciones/ExportacionesZ.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDate>

#include <optional>
#include <vector>

// The day's production figures of a department, one TotalProducciones row per Z, and the
// amount of the breakfasts that the hotel's front office has charged.
namespace kuz::closing {

struct TotalProduccion
{
    int departamento = 0;
    QDate fecha;
    platform::Importe produccion;
    platform::Importe invitaciones;
    platform::Importe costeMateriaPrima;
    platform::Importe costePersonal;
    platform::Importe beneficioEuros; // rounded to the cent by the caller
    platform::Importe beneficioPorcentage; // likewise; 0 when production is 0
};

// Adds the row; a row already there for the department and date stays beside it. Inside a
// transaction the row goes with the transaction's next statement.
platform::Status GrabaTotalProducciones(platform::Db &db, const TotalProduccion &t);

// A line of the Z as its production figures count it, for a step that has read the Z's lines
// already.
struct LineaProduccion
{
    platform::Importe precio; // Importe, Null as 0
    // The article's PrecioCoste (Null as 0; 0 without an article); none when it cannot be read.
    std::optional<platform::Importe> coste;
    std::optional<int> formaPago; // FormadePago; none when Null
    double unidades = 0; // Null as 0
    // Categoria, Codigo, FormadePago and Unidades read as the SQL of ProduccionZ compares them:
    // Null or whole numbers, the units whole.
    bool exacta = true;
};
struct LineasProduccion
{
    bool leidas = false;
    std::vector<LineaProduccion> lineas;
};

// The figures of exactly the lines the Z moved: production is what its lines sold, at their
// price, apart from the lines charged as an invitation, which make the invitations; the
// raw-material cost is the lines' units at their article's PrecioCoste; the staff cost is the
// report's `costePersonal` (none: 0); profit = production - raw material - staff, and its
// percentage of production.
// Given the Z's lines already read (`leidas`), they are valued here instead of read again, when
// that is sure to give the same figures: every line exact, so that each price and cost times
// whole units sums without rounding however the lines are grouped.
platform::Result<TotalProduccion> ProduccionZ(platform::Db &db, const ZCerrada &z,
    const LineasProduccion *leidas = nullptr,
    const std::optional<platform::Importe> &costePersonal = std::nullopt);
// The Z's step: ProduccionZ written by GrabaTotalProducciones.
platform::Status GrabaProduccionZ(platform::Db &db, const ZCerrada &z,
    const LineasProduccion *leidas = nullptr,
    const std::optional<platform::Importe> &costePersonal = std::nullopt);

// The sum of CANT x PRECIO of the front office's charge lines (its dBase table Lineas, in the
// folder of cFrontInput) whose Concepto is the first, second, fourth, fifth or sixth breakfast
// concept (ConceptosDesayunos). A counted line with an empty CANT or PRECIO, a missing folder
// or table, fails with the reason. The department is not read: the concepts are the system's.
platform::Result<platform::Importe> ImporteDesayunosHotel(int departamento);

} // namespace kuz::closing
