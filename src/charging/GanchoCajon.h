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

// What a sale of `p` that the machine `cajon` ended with `fin` moved, for an error log row:
// "Cashlogy: cobrado 9,30, devuelto 0,00, tique 41".
QString DineroCajon(const QString &cajon, const PeticionCajon &p, const FinCajon &fin);

// A sale paid short, inside its owner's open transaction: one error log row for the
// reconciliation, under a savepoint, so that the log's own failure does not undo the sale.
void AnotaPagoIncompleto(
    platform::Db &db, const CajonCobro &cajon, const PeticionCajon &p, const FinCajon &fin);

// The notice of a sale that did not end paid: the machine's own, or one saying that `que` was
// not done ("el tique no se ha cerrado").
data::AvisoCobro AvisoSinCobro(const CajonCobro &cajon, const FinCajon &fin, const QString &que);

} // namespace kuz::charging
