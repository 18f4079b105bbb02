#pragma once

#include "closing/FormasInforme.h"
#include "closing/PeticionListadoCierre.h"
#include "closing/TotalesCierre.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <vector>

// The pass of a listing of past closings: the request's lines of TiraZ, department by
// department, through the closing walk with the listing's rules.
namespace kuz::closing {

// The WHERE clause (over the alias t) of the request's lines and its bound values: the date
// range on FechaHotel (or Fecha by charge date), the department, this terminal's IDKuz, and
// without delivery notes and company documents. A failure with the notice of a missing
// terminal identifier.
platform::Result<QString> condicionListado(const PeticionListadoCierre &p, QVariantList &valores);

// The same lines as the documents of "Nº" count them (TiraZ).
platform::Result<LineasContadas> lineasListado(const PeticionListadoCierre &p);

// The request a summed listing reads: its hotel-date range alone.
PeticionListadoCierre rangoSumado(const PeticionListadoCierre &p);

// The walk's settings for the request: PreFactura, lCierreCogeIvaInc and the two boxes.
RecorridoCierre recorridoListado(const PeticionListadoCierre &p);

// A department of the selection and how many of its lines it holds.
struct DptoListado
{
    int departamento = 0;
    int lineas = 0;
};
platform::Result<std::vector<DptoListado>> departamentosListado(
    platform::Db &db, const PeticionListadoCierre &p);

// The department's data as the listing sums it: VAT figure, payment forms and its currency.
platform::Result<DatosDpto> leeDatosDptoListado(platform::Db &db, int departamento);

struct PasoListado
{
    // Once the departments are known: their lines in all, for a progress bar.
    std::function<void(int total)> inicio;
    // The departments in the order they come (before the first is read).
    std::function<void(const std::vector<DptoListado> &)> departamentos;
    // A department's lines are about to be read.
    std::function<void(int departamento)> empieza;
    // A department is summed; it runs outside the department's read, so it may query.
    // Returning a failure stops the pass.
    std::function<platform::Status(const DatosDpto &, const TotalesCierre &)> fin;
    // Each line as it is read (its position from 1 over the whole selection).
    std::function<void(int posicion)> leida;
    // One listing of the hotel-date range over every department (the request's other
    // conditions and boxes are not read): the lines of all departments in one stream into one
    // totals, `empieza` once with the first department and `fin` once with the last line's.
    bool sumado = false;
};

// The walk's settings of the summed listing: PreFactura and the invitation and VAT switches.
RecorridoCierre recorridoSumado();

// The whole pass in one read snapshot: the departments first and each one's data, then each
// department's lines streamed into the walk, `fin` after its stream. Gives the lines read: 0
// for an empty selection (nothing else ran).
platform::Result<int> recorreListado(
    platform::Db &db, const PeticionListadoCierre &p, const PasoListado &paso);

} // namespace kuz::closing
