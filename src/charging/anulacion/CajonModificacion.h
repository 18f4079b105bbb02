#pragma once

#include "charging/CajonCobro.h"
#include "data/cierre/CierreMesa.h"
#include "data/cobro/AvisoCobro.h"
#include "data/cobro/DesgloseCobro.h"
#include "data/tira/ClaveDocumento.h"

#include <functional>
#include <memory>
#include <vector>

// The cash part of a modified document collected by the terminal's cash machines, last inside
// the modification's transaction: each machine is asked for the whole cash amount of the edited
// payments (the old document's cash is not paid back), and a machine that does not pay undoes
// the modification.
namespace kuz::charging {

class PanelCajon;

using FabricaCajon = std::function<std::unique_ptr<CajonCobro>()>;

// The machines the terminal drives for a modification, in their order: the Cashlogy request
// files when lActivaCajonCashlogy is on, then CashDro when lActivaCajonCashDro is.
std::vector<FabricaCajon> CajonesModificacion();

// One machine's sale.
struct CobroCajon
{
    QString cajon; // its name
    PeticionCajon peticion;
    FinCajon fin;
};

struct CobroModificacion
{
    bool pagado = true; // every machine paid, or none was asked
    data::AvisoCobro aviso; // the notice of the machine that did not pay
    std::vector<CobroCajon> cobros; // the machines asked, in turn
    // Their notes, settled as the caller's transaction ends: TerminaCobrosCajon after its commit,
    // RegistraCobrosDeshechos after its roll-back.
    std::vector<data::NotaCajon> notas;
};

// The cash rows of `panel` (their methods looked up in `p.departamento`, the document's) asked
// of each machine of `cajones` in turn, each waited on up to LimiteEsperaCajon() and shown on
// `panelCajon` when given, whose cancel key cancels the sale. `p` gives the new document's
// numbers and the till and operator the machines are told. No cash row: nothing asked. The
// first machine that does not pay ends it; an incomplete payment is logged inside the caller's
// transaction and goes on.
CobroModificacion CobraModificacion(platform::Db &db, const std::vector<FabricaCajon> &cajones,
    const data::DesgloseCobro &panel, PeticionCajon p, PanelCajon *panelCajon);

// After the modification's roll-back: each machine that reported money taken gets one error
// log row (the machine, the amount, the number it was asked for) under the old document
// `viejo`, written with the keys of the machines' notes; nothing taken, nothing written.
// Outside any transaction.
void RegistraCobrosDeshechos(
    platform::Db &db, const CobroModificacion &c, const data::ClaveDocumento &viejo);

} // namespace kuz::charging
