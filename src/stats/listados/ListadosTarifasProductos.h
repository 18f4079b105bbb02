#pragma once

#include "platform/core/Result.h"

#include <QString>

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// Opens the tariff macro workbook of the report folder (`lRutaInformesExcel`, then
// "Excel_TarifasEscandalloFamilia.xlsm", no separator added): a copy of it in the listings'
// folder goes to the user's program, so the original stays as it is. A file that is missing or
// cannot be copied, or no program to open it: "No se ha podido abrir el fichero " and its path;
// a parameter left at "0" or empty names no folder and is told so.
platform::Status ListadosTarifasProductos(
    const SeleccionEstadistica &sel, ContextoListado &contexto);

// The workbook's file as the parameter names it, on this machine.
QString FicheroTarifasProductos();

} // namespace kuz::stats
