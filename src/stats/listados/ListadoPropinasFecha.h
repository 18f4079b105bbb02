#pragma once

#include "platform/core/Result.h"

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Listado Propinas a Fecha": the closed documents of the department range and the period that
// carry a tip, by document number, under a heading at every change of department; each names
// the method of the slot that carries its tip, and the tips are totalled per method code and
// in all, each once. One unpaged text, for the printer or the screen.
platform::Status ListadoPropinasFecha(const SeleccionEstadistica &sel, ContextoListado &contexto);

} // namespace kuz::stats
