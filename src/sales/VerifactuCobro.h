#pragma once

#include "fiscal/verifactu/ApiVerifactu.h"

#include <memory>

namespace kuz::charging {
class PanelCajon;
}

// The Verifactu requests of a charge on a status panel (the charging dialog's, or the sales
// screen's for a one-touch charge): the state of each request, and the cancel key while the
// close's transaction is open (the preparation); the send after the commit shows its state
// without it, since the ticket is closed by then.
namespace kuz::sales {

std::shared_ptr<fiscal::verifactu::EsperaVerifactu> EsperaVerifactuCobro(
    charging::PanelCajon &panel, bool cancelable);

} // namespace kuz::sales
