#pragma once

#include "data/cobro/PartesLineas.h"
#include "data/cobro/RepartoImporte.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QSqlRecord>

#include <vector>

// The food and drink shares with VAT of a set of ticket lines, for the layouts that print food
// and drink subtotals: a closed document's grouped lines, or the open lines of a table. Each
// is the with-VAT share of ImporteComidaLineasIva / ImporteBebidaLineasIva, in the lines' own
// department, rounded line by line to the cent.
namespace kuz::data {

// Over a closed document's grouped lines (Departamento, Categoria, Codigo, SumaDeUnidades,
// Importe, as LeeDocumentoCerrado groups them); 0 without lines. Each line reads its product.
platform::Result<platform::Importe> TotalComidaAgrupada(
    platform::Db &db, const platform::Rows &lineas);
platform::Result<platform::Importe> TotalBebidaAgrupada(
    platform::Db &db, const platform::Rows &lineas);

// The food, drink and other of `total`, what a closed document's ticket charged with VAT, over
// its grouped lines as their charge stored them (`cobrados`, one a line, its discounts off): in
// proportion to what each stored amount holds of each kind (its product's share, FraccionDeParte),
// to the cent (RepartoImporte), so that the three add up to `total`. All 0 when no line holds a
// kind.
platform::Result<PartesDeApunte> PartesCobradasAgrupada(platform::Db &db,
    const platform::Rows &lineas, const std::vector<platform::Importe> &cobrados,
    platform::Importe total);

// The share rule's lines of a table's rows as read from TiraAbierta or its staging copy (every
// column), each with its product's type and percentages.
platform::Result<LineasPartes> LineasPartesDeFilas(
    platform::Db &db, const std::vector<QSqlRecord> &filas);

// Over the open lines of a table of `departamento`, as LineasMesa reads them.
platform::Result<platform::Importe> TotalComidaPantalla(
    const LineasPartes &lineas, int departamento);
platform::Result<platform::Importe> TotalBebidaPantalla(
    const LineasPartes &lineas, int departamento);

} // namespace kuz::data
