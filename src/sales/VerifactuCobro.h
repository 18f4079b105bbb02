#pragma once

#include "fiscal/verifactu/ApiVerifactu.h"

#include <memory>

namespace kuz::charging {
class frmCob2;
}

// The Verifactu requests of a charge on the charging dialog's status panel: the state of each
// request, and the cancel key while the close's transaction is open (the preparation); the
// send after the commit shows its state without it, since the ticket is closed by then.
namespace kuz::sales {

std::shared_ptr<fiscal::verifactu::EsperaVerifactu> EsperaVerifactuCobro(
    charging::frmCob2 &cobro, bool cancelable);

} // namespace kuz::sales
