#pragma once

#include "closing/InformeCierre.h"
#include "closing/PeticionCierre.h"
#include "closing/TotalesCierre.h"
#include "platform/core/Result.h"
#include "printing/page/DispositivoPagina.h"

#include <functional>

// The closing report of a department on a page printer: the title, the header with the
// ranges, the payment forms with the shift totals, the credit notes, the open tables, the
// documents per hour, the tips and the donations. Drawing starts at the device's current
// point; the caller sets the font and the margins and ends the document.
namespace kuz::closing {

platform::Status dibujaInforme(printing::DispositivoPagina &hoja, const PeticionCierre &peticion,
    const DatosInforme &d, const TotalesCierre &t, const DatosDpto &dpto);

// Opens the page printer named by the printer string (the current one when none matches),
// with the report's font, paper bin and margins, draws the report and ends the document. With
// `antes` (a Z) the drawn document is sent only when it succeeds, and dropped otherwise.
platform::Status imprimeInformePagina(const QString &impresora, const PeticionCierre &peticion,
    const DatosInforme &d, const TotalesCierre &t, const DatosDpto &dpto,
    const std::function<platform::Status()> &antes = {});

} // namespace kuz::closing
