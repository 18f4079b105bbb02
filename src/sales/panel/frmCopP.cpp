/*
 * Lays out the copy dialog, keeps its labels in step with the chosen departments and panel, and
 * hands the accepted choice to panel::CopiaPaneles. The state lives in the controls:
 * bAceptar_Click reads the captions of cCodDpto, cCodDpto2 and cCódigo back and turns them into
 * numbers. A new source department must be followed by CargaPanelesOrigen, which refills Combo1,
 * whose selection in turn sets cCódigo. An empty cCódigo stands for the whole department, so code
 * that clears it widens the copy.
 */
#include "sales/panel/frmCopP.h"

#include "common/Avisos.h"
#include "dialogs/CabeceraDpto.h"
#include "dialogs/frmDptos.h"
#include "platform/db/Db.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/EtiquetasDialogo.h"
#include "sales/panel/CopiaPaneles.h"
#include "terminal/Globals.h"

#include <QApplication>
#include <QSqlRecord>

namespace kuz::sales {

using namespace platform;

namespace {

const QString kTodos = QStringLiteral("<< Todos >>");
const QString kSinPaneles = QStringLiteral("No existen registro en la tabla de Autorizados...");

} // namespace

frmCopP::frmCopP()
    : Form(QStringLiteral("frmCopP"))
{
    setWindowTitle(QStringLiteral("Copia de Paneles"));
    // The four groups are stacked 120 twips apart: 120 + 1200 + 120 puts the second at 1440, the
    // next two follow at 2760 and 4080, and 4080 + 1800 + 120 gives this height of 6000. A taller
    // group moves those below it and this figure.
    setSizeTwips(7440, 6000);

    // The source and the destination: a picture button, the code and the name under a caption.
    auto marco = [this](const char *nombre, int top, const char *rotulo, const QString &titulo,
                     const char *boton, const char *codigo, const char *desc, Label *&lRotulo,
                     TouchButton *&bBoton, Label *&cCodigo, Label *&cNombre) {
        // The last four parameters are references to the members, so each call must name its own
        // set; the group itself is returned for the caller to store.
        auto *f = new QGroupBox(this);
        f->setObjectName(QString::fromLatin1(nombre));
        placeTwips(f, 120, top, 7200, 1200);
        lRotulo = etiqueta(rotulo, titulo, f);
        placeTwips(lRotulo, 120, 120, 3000, 300);
        bBoton = new TouchButton(QString::fromLatin1(boton), QStringLiteral("..."), f);
        placeTwips(bBoton, 120, 480, 720, 600);
        cCodigo = valor(codigo, f);
        placeTwips(cCodigo, 960, 540, 900, 480);
        cNombre = valor(desc, f);
        placeTwips(cNombre, 1980, 540, 5040, 480);
        return f;
    };
    fDpto = marco("fDpto", 120, "lDpto", QStringLiteral("Departamento Origen"), "bDpto", "cCodDpto",
        "cDpto", lDpto, bDpto, cCodDpto, cDpto);
    fDpto2 = marco("fDpto2", 1440, "Label4", QStringLiteral("Departamento Destino"), "bDpto2",
        "cCodDpto2", "cDpto2", Label4, bDpto2, cCodDpto2, cDpto2);

    fPanel = new QGroupBox(QStringLiteral("Panel Seleccionado"), this);
    fPanel->setObjectName(QStringLiteral("fPanel"));
    placeTwips(fPanel, 120, 2760, 7200, 1200);
    Combo1 = new QComboBox(fPanel);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    placeTwips(Combo1, 120, 420, 4560, 540);
    placeTwips(etiqueta("Label1", QStringLiteral("Código:"), fPanel), 4800, 480, 900, 420);
    cCódigo = valor("cCódigo", fPanel);
    placeTwips(cCódigo, 5760, 480, 1320, 420);

    fAcciones = new QGroupBox(QStringLiteral("Acciones"), this);
    fAcciones->setObjectName(QStringLiteral("fAcciones"));
    placeTwips(fAcciones, 120, 4080, 7200, 1800);
    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), fAcciones);
    placeTwips(bAceptar, 1200, 360, 2040, 1200);
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), fAcciones);
    placeTwips(bCancelar, 3960, 360, 2040, 1200);

    connect(bDpto, &TouchButton::activated, this, &frmCopP::eligeOrigen);
    connect(cCodDpto, &Label::clicked, this, &frmCopP::eligeOrigen);
    connect(cDpto, &Label::clicked, this, &frmCopP::eligeOrigen);
    connect(lDpto, &Label::clicked, this, &frmCopP::eligeOrigen);
    connect(Label4, &Label::clicked, this, &frmCopP::eligeOrigen);
    connect(bDpto2, &TouchButton::activated, this, &frmCopP::eligeDestino);
    connect(cCodDpto2, &Label::clicked, this, &frmCopP::eligeDestino);
    connect(cDpto2, &Label::clicked, this, &frmCopP::eligeDestino);
    // The name follows the code's caption, so whoever changes the code need not touch the name.
    connect(cCodDpto, &Label::changed, this, [this] { nombreDepartamento(cCodDpto, cDpto); });
    connect(cCodDpto2, &Label::changed, this, [this] { nombreDepartamento(cCodDpto2, cDpto2); });
    connect(Combo1, &QComboBox::currentIndexChanged, this, &frmCopP::eligeCodigo);
    connect(bAceptar, &TouchButton::activated, this, &frmCopP::bAceptar_Click);
    connect(bCancelar, &TouchButton::activated, this, &frmCopP::reject);

    centreOnScreen();
}

void frmCopP::onLoad()
{
    // The department has to be in place first, because the panel list is queried with the code in
    // cCodDpto. The result of the load is not used here: the window opens even when the department
    // has no panels.
    dialogs::CargaDptoFormulario(this);
    CargaPanelesOrigen();
}

bool frmCopP::CargaPanelesOrigen()
{
    // clear() and the first addItem() each move the current index, so eligeCodigo already runs
    // while the list is being built.
    Combo1->clear();
    Combo1->addItem(kTodos);
    auto r = terminal::ConexionBD().query(
        QStringLiteral("SELECT IdCodigoPestana, Descripcion FROM Pestanas WHERE "
                       "IdDepartamento = ? ORDER BY IdCodigoPestana"),
        { cCodDpto->caption().trimmed().toInt() });
    if (common::AvisaLecturaFallida(r, "los paneles", QStringLiteral("Copiar Panel")))
        return false;
    for (const QSqlRecord &f : *r)
        Combo1->addItem(f.value(0).toString() + QStringLiteral("- ") + f.value(1).toString());
    // The "all" entry is always there, so a count of 1 means the query gave no panel.
    if (Combo1->count() == 1) {
        Combo1->setCurrentIndex(-1);
        cCódigo->setCaption(QString());
        Modal::msgBox(kSinPaneles, QStringLiteral("Error"), QMessageBox::Critical);
        return false;
    }
    Combo1->setCurrentIndex(0);
    // Called by hand because the first addItem() has already made 0 the current index, and setting
    // it again emits no signal.
    eligeCodigo();
    return true;
}

void frmCopP::eligeCodigo()
{
    const QString texto = Combo1->currentText();
    // Takes what stands before the first hyphen: "12- Zumos" gives "12", and a hyphen inside the
    // description does no harm.
    cCódigo->setCaption(texto == kTodos ? QString() : texto.section(u'-', 0, 0).trimmed());
}

void frmCopP::nombreDepartamento(Label *codigo, Label *nombre)
{
    Db &db = terminal::ConexionBD();
    auto hay = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Departamentos"));
    // With no departments, or when the count fails, the name keeps its previous text.
    if (!hay.ok() || hay->toInt() == 0)
        return;
    bool esNumero = false;
    const int d = codigo->caption().trimmed().toInt(&esNumero);
    auto r = db.query(
        QStringLiteral("SELECT Descripcion FROM Departamentos WHERE IdDepartamento = ?"), { d });
    // Text that is not a number converts to 0, so esNumero is checked too, lest a department 0
    // lend it a name.
    if (!r.ok() || r->isEmpty() || !esNumero)
        nombre->setCaption(QStringLiteral("No existen Departamentos"));
    else
        nombre->setCaption(r->at(0).value(0).toString());
}

void frmCopP::eligeOrigen()
{
    auto *picker = Forms::get<dialogs::frmDptos>();
    picker->frm = this;
    picker->oControl = cCodDpto;
    Modal::run(*picker);
    // A source without panels, or one whose list can't be read, closes the dialog after the
    // message.
    if (!CargaPanelesOrigen())
        reject();
}

void frmCopP::eligeDestino()
{
    auto *picker = Forms::get<dialogs::frmDptos>();
    picker->frm = this;
    picker->oControl = cCodDpto2;
    Modal::run(*picker);
}

void frmCopP::bAceptar_Click()
{
    bool destinoValido = false;
    const int destino = cCodDpto2->caption().trimmed().toInt(&destinoValido);
    if (!destinoValido) {
        common::MuestraAviso(QStringLiteral("Elija antes el departamento de destino."),
            QStringLiteral("Copiar Panel"), QStringLiteral("Falso"));
        return;
    }
    const QString codigo = cCódigo->caption().trimmed();
    // Only an answer of -1 goes on; any other closes the window with nothing copied.
    if (common::PreguntaMensaje(QStringLiteral("¿Desea copiar el Panel ") + codigo
                + QStringLiteral(" del Dpto. ") + cCodDpto->caption() + QStringLiteral("?"),
            32, QStringLiteral("Copiar Panel"))
        != -1) {
        reject();
        return;
    }
    // No value means all panels; "12" copies panel 12.
    std::optional<int> elegido;
    if (!codigo.isEmpty())
        elegido = codigo.toInt();
    if (!elegido)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto r = panel::CopiaPaneles(
        terminal::ConexionBD(), cCodDpto->caption().trimmed().toInt(), destino, elegido);
    // Override cursors stack in Qt, so this must match the call above under the same condition,
    // and it comes before the result message is shown.
    if (!elegido)
        QApplication::restoreOverrideCursor();
    if (!r.ok()) {
        common::MuestraFallo(QString(), r.error(), QStringLiteral("Copiar Panel"));
    } else {
        common::MuestraAviso(QStringLiteral("Proceso finalizado..."), QStringLiteral("Aviso"),
            QStringLiteral("Falso"));
    }
    // Reached after a failed copy as well, so the opener's list is read again and the dialog ends
    // as accepted either way.
    if (refrescaPaneles)
        refrescaPaneles();
    accept();
}

} // namespace kuz::sales
