#pragma once

#include "documents/SeleccionAnalisis.h"

// The marked copy of a delivery note of the history, found by its number in the window's
// department on any date: the 52-column receipt, or the page copy on a page printer.
namespace kuz::documents {

// Prints delivery note `nTiquet` of the window's department (cCodDpto) on the window's printer
// (cImp; empty: the department's ticket printer; lImpresoraPred: the default printer). lLaser
// is replaced for good, from the department's page-printer flag (the terminal's own parameter
// under lImpresoraPred; nothing counts as "0"), and chooses the form. No department: "Debes
// seleccionar un Departamento"; no such note (0 names none: every ticket holds it): "No existe
// ese Tiquet"; a printer not set or
// without a profile: its notice; nothing printed in each. A failure is told.
void ReemiteAlbaran(const SeleccionAnalisis &seleccion, int nTiquet);

// Puts the routine in the reprint table.
void registraReemisionAlbaran();

} // namespace kuz::documents
