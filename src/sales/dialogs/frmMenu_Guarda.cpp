// The menu composition editor's save, its template keys and its opener.
#include "sales/dialogs/frmMenu.h"

#include "dialogs/Avisos.h"
#include "dialogs/EditoresOpciones.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/panel/OpcionesPanel.h"

namespace kuz::sales {

using namespace platform;

void frmMenu::bAceptar_Click()
{
    app::AvisoOpcionNoDisponible(bAceptar->text());
}

void frmMenu::bAbrir_Click()
{
    app::AvisoOpcionNoDisponible(bAbrir->toolTip());
}

void frmMenu::bGuardar_Click()
{
    app::AvisoOpcionNoDisponible(bGuardar->toolTip());
}

void registraEditorMenu()
{
    app::RegistraEditorOpciones(
        QStringLiteral("frmMenu"), [](Form *frm, const app::AperturaEditorOpciones &a) {
            Forms::unload<frmMenu>();
            auto *m = Forms::get<frmMenu>();
            m->frm = frm;
            m->cCate->setCaption(a.cCate);
            m->cCódigoC->setCaption(a.cCodigo);
            m->cMenu->setCaption(a.cDesc);
            m->lCombinados = a.lCombinados;
            panel::cTipoPlantilla = a.cTipoPlantilla;
            m->cNombrePlantilla = a.cCategoriaNombre;
            Modal::run(*m);
            Forms::unload<frmMenu>();
        });
}

} // namespace kuz::sales
