#pragma once

#include "charging/CajonCobro.h"
#include "charging/cierre/CierreMesa.h"

#include <functional>
#include <memory>

namespace kuz::charging {

// The close's cash-machine hook: the cash rows of the charge go to a machine made by `fabrica`
// and the close waits for it, bounded (LimiteEsperaCajon). No cash row, no machine. Paid goes
// on; refused or cancelled ends the close rolled back with the machine's notice; money the
// machine reported taken in a sale that does not close is a failure, so that the owner's
// error log row after its roll-back says how much. `enCurso` hears of the machine whose sale
// runs, and nullptr once it ended.
data::Gancho GanchoCajon(std::function<std::unique_ptr<CajonCobro>()> fabrica,
    std::function<void(CajonCobro *)> enCurso = {});

} // namespace kuz::charging
