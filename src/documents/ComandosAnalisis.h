#pragma once

#include "documents/SeleccionAnalisis.h"

#include <QString>

#include <functional>

class QWidget;

namespace kuz::documents {

// A command of the history window's "Opciones" menu: it reads the selection copied at the
// click and hands back the controls it changed. `ventana` is the parent of its dialogs.
using ComandoAnalisis = std::function<CambiosAnalisis(QWidget *ventana, const SeleccionAnalisis &)>;

// Registers (or replaces) the command of a menu item, by the item's name ("RehacerTicketPasado").
void registraComandoAnalisis(const QString &nombreItem, ComandoAnalisis fn);
// The item's command; empty when none is registered (the window then says
// "Opción no disponible").
ComandoAnalisis buscaComandoAnalisis(const QString &nombreItem);

} // namespace kuz::documents
