#include "dialogs/EditoresOpciones.h"

#include "common/Avisos.h"
#include "common/RegistroPorNombre.h"

namespace kuz::dialogs {

namespace {

common::RegistroPorNombre<AbridorEditorOpciones> &abridores()
{
    static common::RegistroPorNombre<AbridorEditorOpciones> r;
    return r;
}

} // namespace

void RegistraEditorOpciones(const QString &nombre, AbridorEditorOpciones abridor)
{
    abridores().pon(nombre, std::move(abridor));
}

bool AbreEditorOpciones(const QString &nombre, platform::Form *frm, const AperturaEditorOpciones &a)
{
    const auto abridor = abridores().busca(nombre);
    if (!abridor) {
        common::AvisoOpcionNoDisponible(nombre);
        return false;
    }
    (*abridor)(frm, a);
    return true;
}

} // namespace kuz::dialogs
