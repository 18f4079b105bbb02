#pragma once

#include "platform/core/Result.h"

#include <optional>
#include <vector>

namespace kuz::platform {
class Db;
}

// The copy of a department's button panels into another department (or into itself): one panel
// with its member panels, or every panel, with their buttons and sub-panel rows. The copy only
// adds rows to the destination.
namespace kuz::sales::panel {

// One more than the department's highest panel code; 1 for a department without panels.
platform::Result<int> SiguienteCodigoPestana(platform::Db &db, int departamento);

struct CodigoCopiado
{
    int origen = 0; // the panel's code in the source
    int destino = 0; // the code it got in the destination
};

// One transaction that locks the destination's Departamentos row first, so two copies into one
// destination take turns and give disjoint codes. `panel` is the chosen panel (with the panels
// whose Grupo is it); none copies every panel of the source, in code order. A panel whose code
// is taken in the destination (by its own panels or by one copied before it) gets
// SiguienteCodigoPestana and that code as its Orden; the others keep code and Orden. Panels'
// Grupo and the sub-panel rows of the copied panels (IdCodigoPestanaPadre, IdCodigoSubPestana,
// Grupo) follow the codes given. A failure rolls everything back. Returns the codes given, in
// copy order.
platform::Result<std::vector<CodigoCopiado>> CopiaPaneles(
    platform::Db &db, int origen, int destino, std::optional<int> panel);

} // namespace kuz::sales::panel
