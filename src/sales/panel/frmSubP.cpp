/*
 * Builds the window that lists one department's sub-panels in a grid and edits the selected one in
 * a card beside it. Rows flow from Data1 into the card through muestraFila, which runs on each row
 * move and after each reload, and stands aside while an edit is open. Alta and Modificar open the
 * edit through m_ficha, Aceptar checks the card and saves it, and Cancelar returns to the row. The
 * department shown in cCodDpto decides which list is read, so a change of department has to be
 * followed by cargaLista.
 */
#include "sales/panel/frmSubP.h"

#include "common/Avisos.h"
#include "dialogs/CabeceraDpto.h"
#include "dialogs/frmDptos.h"
#include "maintenance/VentanaMantenimiento.h"
#include "platform/db/Db.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/panel/PanelStoreSub.h"
#include "terminal/Globals.h"

#include <algorithm>
#include <climits>

namespace kuz::sales {

using namespace platform;
using maintenance::Comprobacion;
using maintenance::VentanaMantenimiento;

namespace {

const QString kFalso = QStringLiteral("Falso");

// Null is tested first because a Null number would otherwise turn into "0" and look like a stored
// value.
QString texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// Blank text fails, because toInt reports no number in it. With limits 1 and 8, " 3 " passes,
// while "0", "9" and "2.5" are refused.
bool entero(const QString &t, int minimo = INT_MIN, int maximo = INT_MAX)
{
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok && n >= minimo && n <= maximo;
}

} // namespace

frmSubP::frmSubP()
    : Form(QStringLiteral("frmSubP"))
{
    setWindowTitle(QStringLiteral("Mantenimiento de SubPaneles"));
    setSizeTwips(11400, 7200);

    // The builders take the parent first because positions count from the parent's corner, not the
    // form's. The cCódigo box at 2100 inside cFicha, itself at 6000, therefore lies 8100 twips
    // from the form's left edge.
    auto tecla = [this](QWidget *padre, const char *nombre, const QString &texto, int left, int top,
                     int width, int height) {
        auto *b = new TouchButton(QString::fromLatin1(nombre), texto, padre);
        placeTwips(b, left, top, width, height);
        return b;
    };
    auto rotulo = [this](QWidget *padre, const char *nombre, const QString &texto, int left,
                      int top, int width) {
        auto *l = new Label(QString::fromLatin1(nombre), padre);
        l->setCaption(texto);
        placeTwips(l, left, top, width, 420);
        return l;
    };
    auto caja
        = [this](QWidget *padre, const QString &nombre, int left, int top, int width, bool numero) {
              auto *t = new TextField(nombre, padre);
              if (numero)
                  t->setAlignment(Qt::AlignRight);
              placeTwips(t, left, top, width, 420);
              return t;
          };

    lDpto = rotulo(this, "lDpto", QStringLiteral("Departamento"), 120, 120, 2400);
    cCodDpto = new Label(QStringLiteral("cCodDpto"), this);
    cCodDpto->setFrameShape(QFrame::Panel);
    cCodDpto->setFrameShadow(QFrame::Sunken);
    placeTwips(cCodDpto, 120, 540, 900, 420);
    cDpto = new Label(QStringLiteral("cDpto"), this);
    cDpto->setFrameShape(QFrame::Panel);
    cDpto->setFrameShadow(QFrame::Sunken);
    placeTwips(cDpto, 1080, 540, 3960, 420);
    bDpto = tecla(this, "bDpto", QStringLiteral("..."), 5100, 480, 720, 540);

    // The record set comes before the grid, which is built on a reference to it. Both belong to
    // the form through Qt's parent link, so neither is deleted by hand.
    Data1 = new RecordSet(terminal::ConexionBD(), this);
    dxDBGrid1 = new BoundGrid(QStringLiteral("dxDBGrid1"), *Data1, this);
    placeTwips(dxDBGrid1, 120, 1140, 5700, 5880);
    dxDBGrid1->addColumn(QStringLiteral("Pestaña"), QStringLiteral("IdCodigoPestana"), twips(1200),
        Qt::AlignRight | Qt::AlignVCenter);
    dxDBGrid1->addColumn(QStringLiteral("Código"), QStringLiteral("IdCodigoSubPestana"),
        twips(1000), Qt::AlignRight | Qt::AlignVCenter);
    dxDBGrid1->addColumn(QStringLiteral("Descripción"), QStringLiteral("Descripcion"), twips(3200));

    cFicha = new QGroupBox(this);
    cFicha->setObjectName(QStringLiteral("cFicha"));
    placeTwips(cFicha, 6000, 120, 5280, 4200);
    cModo = VentanaMantenimiento::creaEtiquetaModo(cFicha);
    placeTwips(cModo, 120, 180, 5040, 420);
    rotulo(cFicha, "Label1", QStringLiteral("Código Pestaña:"), 120, 840, 1920);
    cCódigo = caja(cFicha, QStringLiteral("cCódigo"), 2100, 840, 1200, true);
    bNum = tecla(cFicha, "bNum", QStringLiteral("123"), 3420, 780, 720, 540);
    rotulo(cFicha, "Label2", QStringLiteral("Código:"), 120, 1500, 1920);
    cCodSub = caja(cFicha, QStringLiteral("cCodSub"), 2100, 1500, 1200, true);
    bNum2 = tecla(cFicha, "bNum2", QStringLiteral("123"), 3420, 1440, 720, 540);
    rotulo(cFicha, "Label3", QStringLiteral("Descripción:"), 120, 2160, 1920);
    cDescripción = caja(cFicha, QStringLiteral("cDescripción"), 2100, 2160, 2220, false);
    // Qt applies this limit to text set by code as well as to typing.
    cDescripción->setMaxLength(50);
    bAlfa = tecla(cFicha, "bAlfa", QStringLiteral("ABC"), 4440, 2100, 720, 540);
    rotulo(cFicha, "Label4", QStringLiteral("Orden:"), 120, 2820, 1920);
    nOrdenPanel = caja(cFicha, QStringLiteral("nOrdenPanel"), 2100, 2820, 1200, true);
    bAlfa2 = tecla(cFicha, "bAlfa2", QStringLiteral("123"), 3420, 2760, 720, 540);
    Label5 = rotulo(cFicha, "Label5", QStringLiteral("Panel Origen :"), 120, 3480, 1920);
    nPanelPadre = caja(cFicha, QStringLiteral("nPanelPadre"), 2100, 3480, 1200, true);
    nPanelPadre->setText(QStringLiteral("0"));
    // Hidden, but still in use: llenaFicha writes the selected row's parent into the box, and the
    // save, the change guard and the search after a save read it back from there.
    Label5->setVisible(false);
    nPanelPadre->setVisible(false);

    fAcciones = new QGroupBox(QStringLiteral("Acciones"), this);
    fAcciones->setObjectName(QStringLiteral("fAcciones"));
    placeTwips(fAcciones, 6000, 4440, 5280, 2580);
    bAlta = tecla(fAcciones, "bAlta", QStringLiteral("Alta"), 120, 360, 1560, 900);
    bModificar = tecla(fAcciones, "bModificar", QStringLiteral("Modificar"), 1860, 360, 1560, 900);
    bEliminar = tecla(fAcciones, "bEliminar", QStringLiteral("Eliminar"), 3600, 360, 1560, 900);
    bCerrar = tecla(fAcciones, "bCerrar", QStringLiteral("Cerrar"), 3600, 1500, 1560, 900);
    bAceptar = tecla(fAcciones, "bAceptar", QStringLiteral("Aceptar"), 120, 1500, 1560, 900);
    bCancelar = tecla(fAcciones, "bCancelar", QStringLiteral("Cancelar"), 1860, 1500, 1560, 900);

    m_ficha = new VentanaMantenimiento(this, cModo);
    m_ficha->botonesConsulta = { bAlta, bModificar, bEliminar, bCerrar };
    m_ficha->botonesEdicion = { bAceptar, bCancelar };
    // The card is written only into the row and the department it was filled from.
    m_ficha->zonaConsulta = { dxDBGrid1, bDpto };
    m_ficha->zonaEdicion = { cFicha };
    m_ficha->activosEdicion = { bNum2, bAlfa, bAlfa2 };
    // The tab code can be entered for a new row only. A change keeps it, since it is part of what
    // identifies the row being edited.
    m_ficha->activosAlta = { cCódigo, bNum };
    m_ficha->botonesFila = { bModificar, bEliminar };
    m_ficha->limpiaFicha = [this] {
        // The number, order and parent stay: a new sub-panel joins the selected one's parent.
        cCódigo->clear();
        cDescripción->clear();
    };
    // The row is known by what tells it from another; its number may change with the card, so
    // another terminal's values go back into the row as the card left it.
    m_ficha->vigilaCambios(QStringLiteral("SubPestanas"),
        { QStringLiteral("IdDepartamento"), QStringLiteral("IdCodigoPestanaPadre"),
            QStringLiteral("IdCodigoPestana"), QStringLiteral("IdCodigoSubPestana") },
        VentanaMantenimiento::filaActual(Data1),
        { VentanaMantenimiento::campo(
              cDescripción, QStringLiteral("Descripcion"), QStringLiteral("Descripción")),
            VentanaMantenimiento::campo(
                nOrdenPanel, QStringLiteral("Orden"), QStringLiteral("Orden")) },
        [this] {
            // These values must follow the order of the key columns given above: department,
            // parent, tab, sub-panel. The parent and sub-panel number come from the card because a
            // change may alter the number, whereas the other two are still those of the grid's
            // row.
            return QVariantList { Data1->value(QStringLiteral("IdDepartamento")),
                nPanelPadre->text().trimmed().toInt(),
                Data1->value(QStringLiteral("IdCodigoPestana")),
                cCodSub->text().trimmed().toInt() };
        });

    connect(bDpto, &TouchButton::activated, this, [this] { bDpto_Click(); });
    connect(bAlta, &TouchButton::activated, this, [this] { bAlta_Click(); });
    connect(bModificar, &TouchButton::activated, this, [this] { bModificar_Click(); });
    connect(bEliminar, &TouchButton::activated, this, [this] { bEliminar_Click(); });
    connect(bAceptar, &TouchButton::activated, this, [this] { bAceptar_Click(); });
    connect(bCancelar, &TouchButton::activated, this, [this] { bCancelar_Click(); });
    connect(bCerrar, &TouchButton::activated, this, &frmSubP::reject);
    connect(bNum, &TouchButton::activated, this, [this] { m_ficha->abreNumerico(cCódigo); });
    connect(bNum2, &TouchButton::activated, this, [this] { m_ficha->abreNumerico(cCodSub); });
    connect(bAlfa, &TouchButton::activated, this, [this] { m_ficha->abreTeclado(cDescripción); });
    connect(bAlfa2, &TouchButton::activated, this, [this] { m_ficha->abreNumerico(nOrdenPanel); });
    // Connected before any list is read, so that the moves caused by a reload reach the card too.
    connect(Data1, &RecordSet::rowMoved, this, [this] { muestraFila(); });

    // This has to come before the caption below, which replaces whatever text the mode label has
    // by then.
    m_ficha->ponModo(maintenance::ModoMantenimiento::Consulta);
    // Until the first change of mode.
    cModo->setCaption(QStringLiteral("Nuevo Panel"));
    centreOnScreen();
}

void frmSubP::muestraModal(Form *llamador)
{
    Forms::runOnce<frmSubP>(llamador);
}

// A department code left blank is shown as 0, the same number departamento() would read from it,
// so the label and the list agree.
void frmSubP::onLoad()
{
    dialogs::CargaDptoFormulario(this);
    if (cCodDpto->caption().trimmed().isEmpty())
        cCodDpto->setCaption(QStringLiteral("0"));
    cargaLista();
}

// Gives 0 when the label is blank or holds no number, as toInt does on failure.
int frmSubP::departamento() const
{
    return cCodDpto->caption().trimmed().toInt();
}

// Reads the list for the department now in cCodDpto. A failed read is reported and the method
// still goes on, so the card and the row buttons are brought into line with whatever rows Data1
// holds.
void frmSubP::cargaLista()
{
    Data1->setSource(panel::consultaSubPestanas(), { departamento() });
    if (const Status s = Data1->refresh(); !s.ok())
        common::MuestraFallo(QString(), s.error(), QStringLiteral("Error"));
    // Another department's card never stays over an empty list.
    if (Data1->isEmpty()) {
        for (QLineEdit *caja : { cCódigo, cCodSub, cDescripción, nOrdenPanel })
            caja->clear();
        nPanelPadre->setText(QStringLiteral("0"));
    }
    // Called directly so that the row buttons are set even when the list is empty and there is no
    // row to move to.
    muestraFila();
}

// Brings the card and the row buttons into line with the current row. During an edit it does
// nothing, otherwise a row signal would overwrite what the user has typed. Without a current row
// it turns the row buttons off but leaves the card's text alone, so callers that need an empty
// card clear it themselves.
void frmSubP::muestraFila()
{
    if (m_ficha->editando())
        return;
    const bool hayFila = Data1->currentRow() >= 0;
    m_ficha->habilitaFilas(hayFila);
    if (hayFila)
        llenaFicha();
}

void frmSubP::llenaFicha()
{
    cCódigo->setText(texto(Data1->value(QStringLiteral("IdCodigoPestana"))));
    cDescripción->setText(texto(Data1->value(QStringLiteral("Descripcion"))));
    cCodSub->setText(texto(Data1->value(QStringLiteral("IdCodigoSubPestana"))));
    nOrdenPanel->setText(texto(Data1->value(QStringLiteral("Orden"))));
    nPanelPadre->setText(texto(Data1->value(QStringLiteral("Grupo"))));
}

// The list is read again however the picker was closed, since its outcome is not tested.
void frmSubP::bDpto_Click()
{
    auto *picker = Forms::get<dialogs::frmDptos>();
    // Widget positions are in pixels and the form's own in twips, so the label's are converted
    // before they are added. The picker opens just under the lDpto label.
    picker->moveTwips(lDpto->x() * kTwipsPerPixel + leftTwips() + 100,
        lDpto->y() * kTwipsPerPixel + topTwips() + lDpto->height() * kTwipsPerPixel);
    Forms::llamaModal<dialogs::frmDptos>(this, cCodDpto);
    Forms::unload<dialogs::frmDptos>();
    VentanaMantenimiento::muestraNombreDpto(*cCodDpto, *cDpto);
    cargaLista();
}

// The mode changes before the focus is set, because Qt ignores setFocus on a disabled widget.
void frmSubP::bAlta_Click()
{
    m_ficha->alta();
    cCódigo->setFocus();
}

// Focus goes to the description, as the tab code is not open to a change.
void frmSubP::bModificar_Click()
{
    m_ficha->modificacion();
    cDescripción->setFocus();
}

// Checks the card, saves it, and selects the saved row. Every early return comes before
// terminaEdicion, so after a failed check or save this method leaves the edit open with the typed
// values in place.
void frmSubP::bAceptar_Click()
{
    const std::vector<Comprobacion> comprobaciones {
        { [this] { return entero(cCódigo->text()); },
            QStringLiteral("El código ha de ser numérico y es obligatorio..."),
            QStringLiteral("Error de código"), cCódigo },
        { [this] { return !cDescripción->text().trimmed().isEmpty(); },
            QStringLiteral("La Descripción es obligatoria..."),
            QStringLiteral("Error en la descripción"), cDescripción },
        // The sales screen has pages 1 to 8 under a tab.
        { [this] { return entero(cCodSub->text(), 1, panel::kSubPaneles); },
            QStringLiteral("El código del subpanel ha de ser un número del 1 al 8..."),
            QStringLiteral("Error de código"), cCodSub },
        { [this] { return entero(nOrdenPanel->text()); },
            QStringLiteral("El orden ha de ser un número entero..."),
            QStringLiteral("Error en el orden"), nOrdenPanel },
    };
    if (!VentanaMantenimiento::compruebaFicha(comprobaciones))
        return;

    Db &db = terminal::ConexionBD();
    const panel::EdicionSubPestana edicion { cCodSub->text(), cDescripción->text(),
        nOrdenPanel->text(), nPanelPadre->text() };
    // The check above has already proved this text to be an integer, so the conversion cannot fall
    // back to 0.
    const int pestana = cCódigo->text().trimmed().toInt();
    DbError fallo;
    // A new row takes its department and tab from the window. A change takes its identity from the
    // grid's current record instead, which still holds the values from before the edit.
    const auto guardado = m_ficha->guardaCambio([&] {
        const Status s = m_ficha->lAlta
            ? panel::altaFilaSubPestana(db, departamento(), pestana, edicion)
            : panel::modificaFilaSubPestana(
                db, panel::filaSubPestana(Data1->record(Data1->currentRow())), edicion);
        // The database error is copied here, inside the callback, before later work on the
        // connection can replace it. A failure without a code leaves fallo as it was built.
        if (!s.ok() && !s.code().isEmpty())
            fallo = db.lastError();
        return s;
    });
    // No result means there is no status to report, so the method ends quietly.
    if (!guardado)
        return;
    if (const Status &s = *guardado; !s.ok()) {
        // A number already taken names the card's code; anything else says what failed.
        if (fallo.isUniqueViolation())
            VentanaMantenimiento::avisaFalloSentencia(fallo, cCódigo->text());
        else if (s.code() == QLatin1String(panel::kSubPanelRepetido))
            common::MuestraFallo(QString(), s.error(), QStringLiteral("Error de código"));
        else
            common::MuestraFallo(QString(), s.error(), QStringLiteral("Error: ") + s.code());
        return;
    }
    // The saved row, found again by what it now holds, becomes the current one.
    const int numero = cCodSub->text().trimmed().toInt();
    // The number and parent are read before the edit ends. After that, the refresh below may move
    // the row and muestraFila would refill these boxes from another one.
    const int padre = nPanelPadre->text().trimmed().toInt();
    m_ficha->terminaEdicion();
    Data1->refresh();
    // The department is not compared because the list is read for one department only. Saving
    // sub-panel 3 of tab 12 under parent 0 selects the row with exactly those three numbers.
    Data1->findFirst([&](const QSqlRecord &f) {
        return f.value(QStringLiteral("IdCodigoPestana")).toInt() == pestana
            && f.value(QStringLiteral("IdCodigoSubPestana")).toInt() == numero
            && f.value(QStringLiteral("IdCodigoPestanaPadre")).toInt() == padre;
    });
    if (Data1->currentRow() < 0)
        Data1->moveLast();
    muestraFila();
}

// The edit must end first, or muestraFila would return at once and the typed values would stay in
// the card.
void frmSubP::bCancelar_Click()
{
    m_ficha->terminaEdicion();
    muestraFila();
}

void frmSubP::bEliminar_Click()
{
    // The position is kept because it decides which row is selected once the deleted one has gone.
    const int fila = Data1->currentRow();
    if (fila < 0)
        return;
    if (!VentanaMantenimiento::preguntaEliminar(QStringLiteral("¿Desea eliminar el registro: ")
            + texto(Data1->value(QStringLiteral("IdCodigoSubPestana"))) + QStringLiteral("?")))
        return;
    Db &db = terminal::ConexionBD();
    // Only the row goes: the panel it names and its buttons stay.
    if (const Status s
        = panel::eliminaFilaSubPestana(db, panel::filaSubPestana(Data1->record(fila)));
        !s.ok()) {
        VentanaMantenimiento::avisaFalloSentencia(db.lastError(), cCódigo->text());
        return;
    }
    m_ficha->LimpiaFicha();
    // With five rows, deleting index 2 leaves four, and min(2, 3) selects the row that followed.
    // Deleting index 4 gives min(4, 3), the new last row. Deleting the only row gives -1, meaning
    // none.
    Data1->refresh();
    // The row after the deleted one, or the last when it was the last.
    Data1->moveTo(std::min(fila, Data1->rowCount() - 1));
    // When no row is left, this turns Modificar and Eliminar off.
    muestraFila();
}

} // namespace kuz::sales
