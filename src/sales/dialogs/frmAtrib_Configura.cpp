// The options dialog configuring a product's options from the catalogue: each key edited in the
// single option editor, keys or the whole page emptied, templates, and the save of the page.
#include "sales/dialogs/frmAtrib.h"

#include "common/Avisos.h"
#include "dialogs/Avisos.h"
#include "dialogs/EditoresOpciones.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/frmAPla.h"
#include "sales/dialogs/frmGPla.h"
#include "sales/dialogs/frmUnAt.h"
#include "sales/panel/ArraysBotones.h"
#include "sales/panel/OpcionesPanel.h"
#include "terminal/Conexion.h"

#include <QMessageBox>

namespace kuz::sales {

using namespace platform;

// Unloading first gives the editor a fresh instance with nothing left from the previous key, and
// unloading afterwards drops it again. The key index and the page must be set before it runs.
void frmAtrib::editaOpcion(int indice)
{
    Forms::unload<frmUnAt>();
    auto *editor = Forms::get<frmUnAt>();
    editor->nCódigo = indice;
    editor->frm = this;
    Modal::run(*editor);
    Forms::unload<frmUnAt>();
}

std::vector<panel::BotonGuardado> frmAtrib::botonesPagina() const
{
    return panel::botonesConTexto(controles(), OpcionSelIdCategoria, OpcionSelIdProducto);
}

dialogs::ColoresMuestra frmAtrib::muestraPagina() const
{
    return dialogs::leeMuestra(bMuestra, lMuestra);
}

// A caption that is not a number gives 0.
int frmAtrib::idProductoPagina() const
{
    return cCódigo->caption().trimmed().toInt();
}

// Returns true only once the page has been stored; bAceptar2_Click closes the dialog on that
// answer and otherwise leaves it open.
bool frmAtrib::guardaConfiguracion()
{
    panel::PaginaGuardada pagina;
    pagina.tabla = panel::TablaPagina::Atributos;
    pagina.idCategoria = cCategoría;
    pagina.idProducto = idProductoPagina();
    // Read before the question: its box activates the window again on closing, which lays the
    // stored options over the page.
    pagina.botones = botonesPagina();
    m_vigilada->retiene(pagina.botones);
    pagina.fondoVacio = fondoVacio();
    pagina.textoVacio = textoVacio();
    // Any answer other than Yes saves without the copy to the family.
    const bool familia
        = Modal::msgBox(QStringLiteral("¿Deseas Aplicar estos Cambios a toda la Familia?(Si/No)"),
              QStringLiteral("Elige opción"), QMessageBox::NoIcon,
              QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
    const auto guardado = m_vigilada->guarda(
        pagina, familia ? panel::CopiaFamilia::Identica : panel::CopiaFamilia::No);
    // An empty result ends the save without a message from here; a result holding an error is
    // shown below. Both return false.
    if (!guardado)
        return false;
    if (!guardado->ok()) {
        Modal::msgBox(
            common::TextoFallo(guardado->error()), QStringLiteral("Error"), QMessageBox::Critical);
        return false;
    }
    // Cleared only after a successful save. In bAceptar_Click this flag selects the update of an
    // existing line.
    EsMaestro = false;
    return true;
}

// Empties the selected key on the page after asking. Nothing is stored here; that happens when
// guardaConfiguracion saves the page.
void frmAtrib::bEliminar2_Click()
{
    const int n = nBotonSeleccionado;
    // Covers both no selection, a negative index, and an index beyond the keys.
    if (n < 0 || n >= bBoton.count())
        return;
    TouchButton *tecla = bBoton(n);
    QLabel *rotulo = lBoton(n);
    const QString caption = rotulo->text();
    if (caption.isEmpty() || !tecla->isEnabled())
        return;
    if (common::PreguntaMensaje(QStringLiteral("¿Desea eliminar el Botón ") + u'\n' + u'(' + caption
                + QStringLiteral(")?"),
            32, QStringLiteral("Eliminar Botón"))
        != -1)
        return;
    rotulo->setText(QString());
    // Read after the text is emptied. A negative result is replaced by 8, while 0 or more is
    // passed on unchanged.
    const int texto = panel::textoPintado(rotulo);
    panel::pinta(tecla, rotulo, 7, texto < 0 ? 8 : texto);
}

void frmAtrib::Command1_Click()
{
    if (Modal::msgBox(QStringLiteral("¿Deseas borrar todos los atributos del producto?(Si/No)"),
            QStringLiteral("Elige opción"), QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        panel::LimpiaBotones(controles(), true);
}

void frmAtrib::bAbrir_Click()
{
    // cTipoPlantilla is shared outside this dialog, so it is set again before each template window
    // opens, here and in bGuardar_Click.
    panel::cTipoPlantilla = QStringLiteral("Atributos");
    frmAPla::abre(*this, this);
}

void frmAtrib::bGuardar_Click()
{
    panel::cTipoPlantilla = QStringLiteral("Atributos");
    frmGPla::abre(*this, this);
}

// Registers under the name "frmAtrib" a callback that opens this dialog for editing. The
// registration must have run before an opening is requested by that name.
void registraConfiguracionAtributos()
{
    dialogs::RegistraEditorOpciones(
        QStringLiteral("frmAtrib"), [](Form *frm, const dialogs::AperturaEditorOpciones &a) {
            // A fresh instance is needed because the form is shared through Forms, and state from
            // an earlier opening would otherwise carry over.
            Forms::unload<frmAtrib>();
            auto *d = Forms::get<frmAtrib>();
            d->frm = frm;
            d->cCódigo->setCaption(a.cCodigo);
            d->cDesc->setCaption(a.cDesc);
            d->lMuestra->setText(a.cDesc);
            dialogs::pintaMuestra(d->bMuestra, d->lMuestra, a.muestra);
            d->cCategoría = a.cCate.trimmed().toInt();
            // Puts the dialog in editing mode: a key press goes to editaOpcion instead of booking,
            // and the accept saves the page. It is set before the dialog runs so that it holds
            // from the first press.
            d->lModi = true;
            d->lCombinados = false;
            Modal::run(*d);
            Forms::unload<frmAtrib>();
        });
}

} // namespace kuz::sales
