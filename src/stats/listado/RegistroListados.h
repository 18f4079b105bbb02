#pragma once

#include "platform/core/Result.h"
#include "stats/listado/SeleccionEstadistica.h"

#include <QString>

#include <functional>

namespace kuz::stats {

class ContextoListado;

// A listing: what one item of the statistics menu runs. It reads only its selection and its
// context; a failure comes back as a reason the window shows.
using FuncionListado
    = std::function<platform::Status(const SeleccionEstadistica &, ContextoListado &)>;

// Registers (or replaces) the listing of a menu item, by the item's name ("ListVentasTotal");
// `conLibro` false for a listing that has no workbook form.
void registraListado(const QString &nombreItem, FuncionListado fn, bool conLibro = true);
// The item's listing; empty when none is registered (the window then says
// "Opción no disponible").
FuncionListado buscaListado(const QString &nombreItem);
// Whether the item's listing has a form for that destination (every listing has the printer
// and the screen; the workbook only where it was registered with one). True for an item with
// no listing: that one is "Opción no disponible".
bool admiteDestino(const QString &nombreItem, DestinoListado::Tipo destino);
// Every listing of the program: one registration line per listing.
void registraListados();

// Runs the item's listing under the context's busy pointer, a failure shown as a notice;
// false when no listing is registered under the item.
bool ejecutaListado(
    const QString &nombreItem, const SeleccionEstadistica &sel, ContextoListado &contexto);

} // namespace kuz::stats
