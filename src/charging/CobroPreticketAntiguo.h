#pragma once

#include "printing/bill/PreticketAntiguo.h"

namespace kuz::charging {

// The charging dialog's discount box and tips marks as the older bill reads them, from the
// dialog when it is loaded; "0" and no marks otherwise. With `pantalla`, also the shift and
// the total of the sales screen the dialog was opened from.
void ValoresCobroAntiguo(printing::bill::PreticketAntiguo &p, bool pantalla = false);

} // namespace kuz::charging
