#pragma once

// The history window's two page listings, "ImprimeTotales" and "ImprimeDetalle", in its command
// registry: the first over PP, the second over the grid's rows.
namespace kuz::documents {

void registraListadosFacturas();

} // namespace kuz::documents
