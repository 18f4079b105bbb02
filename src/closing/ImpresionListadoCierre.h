#pragma once

#include "closing/InformeCierre.h"
#include "closing/ListadoUTF8.h"
#include "closing/PeticionListadoCierre.h"
#include "closing/TotalesCierre.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

// Two of the print routines of a past closing's listing, each given what was read for the
// department: the UTF-8 text (MiArchivoUTF8) and the ticket-count page.
namespace kuz::closing {

// Both print once the run has set lLaser for the destination (laserListado).
// The UTF-8 listing: MiArchivoUTF8 written whole with the byte-order mark, shown when the screen
// is chosen or lTest is on, sent to a chosen printer while the person asks to retry. False when
// the file could not be written (told): nothing was shown or sent.
platform::Result<bool> ImprimeCierreUTF8(DatosListado d, const TotalesCierre &t,
    const DatosDpto &dpto, const QString &destino, const AvisosCierre &avisos);

// The ticket-count page listing on the chosen printer, on the program's current one when the
// destination is the screen (the caller picks the standard listing for the screen without
// EsPredeterminada).
platform::Status ImprimeCierreNuevo(
    const DatosListado &d, const TotalesCierre &t, const DatosDpto &dpto, const QString &destino);

// What these listings read for the department beside its totals: its name ("" when it is
// gone), the waiter and "No incluir Albaran" of the request, the header's hotel date (today with
// lFechaHotNo), and the credit notes, tips and card tips of the request's range.
platform::Result<DatosListado> leeDatosListadoCierre(
    platform::Db &db, const PeticionListadoCierre &p, const DatosDpto &dpto);

platform::Result<bool> ImprimeCierreUTF8(platform::Db &db, const PeticionListadoCierre &p,
    const DatosDpto &dpto, const TotalesCierre &t, const AvisosCierre &avisos);
platform::Status ImprimeCierreNuevo(platform::Db &db, const PeticionListadoCierre &p,
    const DatosDpto &dpto, const TotalesCierre &t);

} // namespace kuz::closing
