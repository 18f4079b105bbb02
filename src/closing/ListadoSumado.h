#pragma once

#include "closing/InformeCierre.h"
#include "closing/PeticionListadoCierre.h"
#include "closing/TiquetNuevoCierre.h"
#include "closing/TotalesCierre.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"
#include "printing/TrabajoTexto.h"

#include <QDate>
#include <QString>

#include <functional>

// The listing of a past range summed over every department (ImprimeListadoCierre): one pass
// into one set of totals, one printer, the opening and header, the blocks, and the report's end.
namespace kuz::closing {

// The printer of the listing, given the window's destination and nDptoActual (the last line's
// department; 0 or less: the terminal's): the closing's choice (the print dialog with
// lPideopcionImpresoraCierre, lImpDptoAll, lImpresoraPred), but a chosen printer stands for the
// department's first one, and "<< Excel >>" for none. An empty printer string: no printer. The
// profile is loaded and lLaser set as chosen; the page form also serves the screen.
platform::Result<SalidaInforme> salidaListadoSumado(
    const QString &destino, int departamento, const AvisosCierre &avisos);

// The header of the full layout as it prints.
struct CabeceraSumado
{
    QString nombreDpto; // the page form's department (nDptoActual's)
    QString camarero; // the waiter's name
    QDate fechaHotel; // the header's: today with lFechaHotNo
};

// The title and header of the full text form, down to the rule under the ranges.
void cabeceraTextoSumado(
    printing::TrabajoTexto &j, const CabeceraSumado &c, const TotalesCierre &t);
// The same on the page.
FormaTiquetNuevo formaListadoSumado();

struct EntornoListadoSumado
{
    AvisosCierre avisos;
    std::function<void(int posicion, int total)> progreso;
    // Runs between two blocks' reads (tests hold a second terminal there).
    std::function<void()> entreBloques;
};

// The whole listing of the request's hotel-date range (its waiter names the header's; its
// destination is the window's). The selection and every block read in one snapshot; the end
// (the screen, lTest, lCierreCiego, the send and its retry question) after it. Gives the lines
// read: 0 for an empty range, which prints and says nothing.
platform::Result<int> ImprimeListadoCierre(
    platform::Db &db, const PeticionListadoCierre &p, const EntornoListadoSumado &e);

} // namespace kuz::closing
