#pragma once

#include "charging/ComprobacionesCobro.h"

#include <optional>

// The checks of an edited closed document's payments before its modification writes anything:
// the browser's rows against the total it shows, the invitation and room rows, the tips marks
// and the row of the tips.
namespace kuz::charging {

struct ChequeoModificacion
{
    // The refusal to show; nothing when the modification may go on.
    std::optional<AvisoCobro> rechazo;
    // A notice a check asks for on its way (the mixed tender types), shown before the refusal.
    std::optional<AvisoCobro> aviso;
    // What the checks decided for lEsAlbaran (the new document goes out as a delivery note);
    // nothing when they keep its value. It stands even when a check refused.
    std::optional<bool> esAlbaran;
    bool ok() const { return !rechazo; }
};

// In order: the amounts (a row without amount before one with an amount is refused as they
// are), the invitations, the rooms, the tips marks of rows without amount cleared, the tips.
// A failure is a lookup that did not run.
Result<ChequeoModificacion> ChequeaModificacion(DesgloseCobro &d, const ContextoVenta &ctx);

} // namespace kuz::charging
