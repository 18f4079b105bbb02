#pragma once

#include "closing/InformeCierre.h"
#include "closing/ListadoUTF8.h"
#include "closing/PeticionCierre.h"
#include "closing/TotalesCierre.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"
#include "printing/page/DispositivoPagina.h"

// The new-format closing ticket: the closing of one department as a page document in narrow
// columns, always on a printer (the program's current one when the choice names none).
namespace kuz::closing {

platform::Status dibujaTiquetNuevoCierre(printing::DispositivoPagina &hoja,
    const PeticionCierre &peticion, const DatosListado &d, const TotalesCierre &t,
    const DatosDpto &dpto);

// Reads what it prints beside the totals, prints it, ends the document, then runs `tras`.
platform::Result<bool> ImprimeTiquetNuevoCierre(platform::Db &db, const PeticionCierre &peticion,
    const DatosDpto &dpto, const TotalesCierre &t, EnvioInforme &envio);

} // namespace kuz::closing
