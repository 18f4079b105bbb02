#include "sales/dialogs/frmGPla.h"

#include "common/Avisos.h"
#include "dialogs/Avisos.h"
#include "dialogs/frmTeclado.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"

#include <QEvent>

namespace kuz::sales {

using namespace platform;
using panel::TipoPlantilla;

namespace {

// A colour as the template keeps it: 0xRRGGBB.
int colorEntero(const QColor &c)
{
    return int(c.rgb() & 0xFFFFFFu);
}

} // namespace

frmGPla::frmGPla(panel::EditorPagina &editor)
    : DialogoPlantillas(QStringLiteral("frmGPla"), editor)
{
    setWindowTitle(QStringLiteral("Guardar Plantilla"));
    setSizeTwips(7560, 7440);
    placeTwips(dxDBGrid1, 120, 120, 5400, 4800);
    placeTwips(bArribaM, 5760, 120, 1620, 900);
    placeTwips(bAbajoM, 5760, 1140, 1620, 900);
    bEliminar = new TouchButton(QStringLiteral("bEliminar"), QStringLiteral("Eliminar"), this);
    bEliminar->setToolTip(QStringLiteral("Eliminar Plantilla"));
    placeTwips(bEliminar, 5760, 2160, 1620, 900);
    placeTwips(bAceptar, 5760, 5280, 1620, 900);
    placeTwips(bCancelar, 5760, 6300, 1620, 900);

    lNombre = new Label(QStringLiteral("lNombre"), this);
    lNombre->setCaption(QStringLiteral("Nombre de la Plantilla Nueva:"));
    placeTwips(lNombre, 120, 5100, 5400, 360);
    cNombre = new TextField(QStringLiteral("cNombre"), this);
    cNombre->setMaxLength(100);
    placeTwips(cNombre, 120, 5520, 4200, 540);
    bAlfa = new TouchButton(QStringLiteral("bAlfa"), QStringLiteral("Teclado"), this);
    placeTwips(bAlfa, 4440, 5460, 1080, 660);
    CheckMaestra = new QCheckBox(QStringLiteral("Maestra"), this);
    CheckMaestra->setObjectName(QStringLiteral("CheckMaestra"));
    placeTwips(CheckMaestra, 120, 6360, 2400, 480);
    // Only option templates join the master options.
    CheckMaestra->setVisible(tipo() == TipoPlantilla::Atributos);

    cNombre->installEventFilter(this);
    connect(lNombre, &Label::clicked, this, &frmGPla::abreTeclado);
    connect(bAlfa, &TouchButton::activated, this, &frmGPla::abreTeclado);
    connect(bAceptar, &TouchButton::activated, this, &frmGPla::bAceptar_Click);
    connect(bEliminar, &TouchButton::activated, this, &frmGPla::bEliminar_Click);
    connect(Data1, &RecordSet::rowMoved, this, [this](int fila) {
        if (fila >= 0)
            cNombre->setText(Data1->value(QStringLiteral("Descripcion")).toString());
    });
    llenaLista();
    // The list's first row does not name the new template: the editor's proposal does.
    cNombre->setText(editor.nombrePlantillaPropuesto());
}

void frmGPla::abre(panel::EditorPagina &editor, QWidget *ventana)
{
    frmGPla d(editor);
    d.frm = ventana;
    d.centreOnScreen();
    Modal::run(d);
}

bool frmGPla::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cNombre && event->type() == QEvent::MouseButtonPress) {
        abreTeclado();
        return true;
    }
    return DialogoPlantillas::eventFilter(watched, event);
}

void frmGPla::abreTeclado()
{
    auto *teclado = Forms::get<dialogs::frmTeclado>();
    teclado->frm = this;
    teclado->oControl = cNombre;
    Modal::run(*teclado);
}

bool frmGPla::sustituir(const QString &nombre)
{
    return common::PreguntaMensaje(QStringLiteral("La plantilla [") + nombre + QStringLiteral("]")
                   + QStringLiteral("\n") + QStringLiteral(" ya existe ¿Desea sustituirla?"),
               32, QStringLiteral("Plantilla existente"))
        == -1;
}

void frmGPla::bAceptar_Click()
{
    const QString nombre = cNombre->text();
    const TipoPlantilla t = tipo();
    auto existe = panel::ExistePlantilla(terminal::ConexionBD(), t, nombre);
    if (!existe.ok()) {
        common::MuestraFallo(QString(), existe.error(), QStringLiteral("Error"));
        return;
    }
    bool sustituye = false;
    if (*existe) {
        if (!sustituir(nombre))
            return;
        sustituye = true;
    }
    panel::PlantillaGuardada p;
    p.tipo = t;
    p.nombre = nombre;
    p.botones = editor().botonesPagina();
    p.fondoVacio = editor().fondoVacio();
    p.textoVacio = editor().textoVacio();
    if (t == TipoPlantilla::Combinados) {
        p.idCategoria = editor().idCategoriaPagina();
        p.idProducto = editor().idProductoPagina();
    } else {
        const dialogs::ColoresMuestra muestra = editor().muestraPagina();
        p.cFondo = colorEntero(muestra.colorFondo());
        p.cTexto = colorEntero(muestra.colorTexto());
        p.maestra = CheckMaestra->isChecked();
    }
    Status s = panel::GuardaPlantilla(terminal::ConexionBD(), p, sustituye);
    // Another terminal saved the name in the meantime.
    if (!s.ok() && s.code() == panel::kPlantillaExistente) {
        if (!sustituir(nombre))
            return;
        s = panel::GuardaPlantilla(terminal::ConexionBD(), p, true);
    }
    if (!s.ok()) {
        common::MuestraFallo(QString(), s.error(), QStringLiteral("Error"));
        return;
    }
    if (t == TipoPlantilla::Combinados || p.maestra)
        Modal::msgBox(QStringLiteral("Plantilla Maestra guardada con Éxito"), QStringLiteral("KUZ"),
            QMessageBox::Information);
    accept();
}

void frmGPla::bEliminar_Click()
{
    const QString nombre = cNombre->text();
    if (common::PreguntaMensaje(QStringLiteral("¿Desea eliminar la plantilla")
                + QStringLiteral("\n") + QStringLiteral("[") + nombre + QStringLiteral("]?"),
            32, QStringLiteral("Eliminar Plantilla"))
        != -1)
        return;
    const Status s = panel::BorraPlantilla(terminal::ConexionBD(), tipo(), nombre);
    if (!s.ok())
        common::MuestraFallo(QString(), s.error(), QStringLiteral("Error"));
    llenaLista();
}

} // namespace kuz::sales
