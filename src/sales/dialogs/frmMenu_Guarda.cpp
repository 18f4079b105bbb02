// The menu composition editor's save, its page as the template dialogs see it, and its opener.
#include "sales/dialogs/frmMenu.h"

#include "common/Avisos.h"
#include "dialogs/Avisos.h"
#include "dialogs/EditoresOpciones.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/frmAPla.h"
#include "sales/dialogs/frmGPla.h"
#include "sales/panel/ArraysBotones.h"
#include "sales/panel/GuardaOpciones.h"
#include "sales/panel/OpcionesPanel.h"
#include "terminal/Globals.h"

#include <QMessageBox>

namespace kuz::sales {

using namespace platform;

namespace {

panel::TablaPagina tablaDe(frmMenu::Modo modo)
{
    switch (modo) {
    case frmMenu::Modo::Composicion:
        return panel::TablaPagina::Nexo;
    case frmMenu::Modo::GrupoArticulos:
        return panel::TablaPagina::GruposArticulos;
    case frmMenu::Modo::Opciones:
        break;
    }
    return panel::TablaPagina::Atributos;
}

} // namespace

panel::TablaPagina frmMenu::tablaPagina() const
{
    return tablaDe(modo());
}

panel::ControlesPanel frmMenu::controlesPagina() const
{
    return controles();
}

std::vector<panel::BotonGuardado> frmMenu::botonesPagina() const
{
    const bool composicion = modo() == Modo::Composicion;
    return panel::botonesConTexto(controles(),
        composicion ? OpcionIdCategoria : OpcionSelIdCategoria,
        composicion ? OpcionIdProducto : OpcionSelIdProducto);
}

dialogs::ColoresMuestra frmMenu::muestraPagina() const
{
    return dialogs::leeMuestra(bMuestra, lMuestra);
}

int frmMenu::idCategoriaPagina() const
{
    return cCate->caption().trimmed().toInt();
}

int frmMenu::idProductoPagina() const
{
    return cCódigoC->caption().trimmed().toInt();
}

// The family question comes before the one save, which writes the product's page (and the
// family's) or nothing; on a failure the window stays open with the page as it is.
void frmMenu::bAceptar_Click()
{
    panel::PaginaGuardada p;
    p.tabla = tablaPagina();
    p.idCategoria = idCategoriaPagina();
    p.idProducto = idProductoPagina();
    p.fondoVacio = fondoVacio();
    p.textoVacio = textoVacio();
    p.corteDescripcion = 50;
    p.ordenAtributos = true;
    for (panel::BotonGuardado &b : botonesPagina())
        if (b.posicion <= ultimoGuardado())
            p.botones.push_back(std::move(b));
    m_vigilada->retiene(p.botones);
    auto copia = panel::CopiaFamilia::No;
    if (modo() != Modo::GrupoArticulos
        && Modal::msgBox(QStringLiteral("¿Deseas Aplicar estos Cambios a toda la Familia?(Si/No)"),
               QStringLiteral("Elige opción"), QMessageBox::NoIcon,
               QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes)
        copia = panel::CopiaFamilia::Menu;
    const auto guardado = m_vigilada->guarda(p, copia);
    if (!guardado)
        return;
    if (!guardado->ok()) {
        common::MuestraFallo(QString(), guardado->error(), QStringLiteral("Error"));
        return;
    }
    accept();
}

// Both dialogs work on this page with the template kind the window was opened with; the save
// dialog starts from the product form's family name.
void frmMenu::bAbrir_Click()
{
    frmAPla::abre(*this, this);
}

void frmMenu::bGuardar_Click()
{
    frmGPla::abre(*this, this);
}

void registraEditorMenu()
{
    dialogs::RegistraEditorOpciones(
        QStringLiteral("frmMenu"), [](Form *frm, const dialogs::AperturaEditorOpciones &a) {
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
