#include "dialogs/EditoresOpciones.h"

#include "common/Avisos.h"

#include <map>

namespace kuz::app {

namespace {

std::map<QString, AbridorEditorOpciones> &abridores()
{
    static std::map<QString, AbridorEditorOpciones> a;
    return a;
}

} // namespace

void RegistraEditorOpciones(const QString &nombre, AbridorEditorOpciones abridor)
{
    if (abridor)
        abridores()[nombre] = std::move(abridor);
    else
        abridores().erase(nombre);
}

bool AbreEditorOpciones(const QString &nombre, platform::Form *frm, const AperturaEditorOpciones &a)
{
    const auto it = abridores().find(nombre);
    if (it == abridores().end()) {
        AvisoOpcionNoDisponible(nombre);
        return false;
    }
    // A copy: the opener may install another one while it runs.
    const AbridorEditorOpciones abridor = it->second;
    abridor(frm, a);
    return true;
}

} // namespace kuz::app
