#pragma once

#include "dialogs/PaletaColores.h"
#include "platform/forms/Form.h"

#include <QString>

#include <functional>

// The option page editors (frmMenu, frmAtrib in configuration mode) live in the sales area; the
// catalogue windows below it open them by name with what they hand over.
namespace kuz::dialogs {

struct AperturaEditorOpciones
{
    QString cCate; // family code text (cCodCategoría)
    QString cCodigo; // product code text (cCódigo)
    QString cDesc; // description text (cDescripción)
    QString cCategoriaNombre; // family name shown (cCategoría), frmMenu's template name box
    bool lCombinados = false;
    QString cTipoPlantilla; // "Atributos", "Combinados", "Grupos"
    ColoresMuestra muestra; // the window's sample (bBoton background, lBoton text) for frmAtrib
};

using AbridorEditorOpciones
    = std::function<void(platform::Form *frm, const AperturaEditorOpciones &)>;

// Installs the opener of editor `nombre` ("frmMenu", "frmAtrib"); an empty one takes it away.
void RegistraEditorOpciones(const QString &nombre, AbridorEditorOpciones abridor);

// Opens editor `nombre` over `frm`; false, after the "not available" notice, when no opener is
// installed.
bool AbreEditorOpciones(
    const QString &nombre, platform::Form *frm, const AperturaEditorOpciones &a);

} // namespace kuz::dialogs
