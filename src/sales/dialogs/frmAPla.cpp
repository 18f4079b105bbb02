/*
 * Lists the saved templates of one kind in a grid and, for attribute templates, puts the chosen
 * one on the page of the editor that opened the dialog. The shared base builds the grid, its
 * record set and the keys; frmAPla places them, connects Aceptar and reads the list. The record
 * set's current row carries the choice: the moving keys shift it, and Aceptar reads its Clave to
 * load the template. The editor is held by reference, so it must outlive the dialog.
 */
#include "sales/dialogs/frmAPla.h"

#include "common/Avisos.h"
#include "dialogs/Avisos.h"
#include "platform/forms/Modal.h"
#include "sales/panel/OpcionesPanel.h"
#include "terminal/Globals.h"

#include <QApplication>

namespace kuz::sales {

using namespace platform;
using panel::TipoPlantilla;

// The template kind is read once here and kept, so the columns and the later list query agree even
// if the global kind changes meanwhile. Aceptar is created but left unconnected: the derived
// dialog gives it its action.
DialogoPlantillas::DialogoPlantillas(const QString &nombre, panel::EditorPagina &editor)
    : Form(nombre)
    , m_editor(editor)
    , m_tipo(panel::tipoPlantillaActual())
{
    // With CustomizeWindowHint Qt adds no default title-bar buttons, so the title and the close
    // button are what remains.
    setWindowFlags(
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Data1 = new RecordSet(this);
    dxDBGrid1 = new BoundGrid(QStringLiteral("dxDBGrid1"), *Data1, this);
    const bool atributos = m_tipo == TipoPlantilla::Atributos;
    // The description gives up the width the Maestra column takes: 4080 + 1000 twips equals the
    // 5080 used without it, inside a grid 5400 wide.
    dxDBGrid1->addColumn(
        QStringLiteral("Plantilla"), QStringLiteral("Descripcion"), twips(atributos ? 4080 : 5080));
    if (atributos) {
        const int maestra = dxDBGrid1->addColumn(
            QStringLiteral("Maestra"), QStringLiteral("Maestra"), twips(1000), Qt::AlignCenter);
        dxDBGrid1->setColumnFormatter(maestra,
            [](const QVariant &v) { return v.toInt() != 0 ? QStringLiteral("Sí") : QString(); });
    }
    const auto tecla = [this](const char *nombre, const QString &texto, const QString &ayuda) {
        auto *b = new TouchButton(QLatin1String(nombre), texto, this);
        b->setToolTip(ayuda);
        return b;
    };
    bArribaM = tecla("bArribaM", QStringLiteral("▲"), QStringLiteral("Plantilla anterior"));
    bAbajoM = tecla("bAbajoM", QStringLiteral("▼"), QStringLiteral("Plantilla siguiente"));
    bAceptar = tecla("bAceptar", QStringLiteral("Aceptar"), QStringLiteral("Aceptar"));
    bCancelar = tecla("bCancelar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar"));
    connect(bArribaM, &TouchButton::activated, this, &DialogoPlantillas::bArribaM_Click);
    connect(bAbajoM, &TouchButton::activated, this, &DialogoPlantillas::bAbajoM_Click);
    connect(bCancelar, &TouchButton::activated, this, &QDialog::reject);
}

bool DialogoPlantillas::llenaLista()
{
    auto filas = panel::ListaPlantillas(terminal::ConexionBD(), m_tipo);
    if (!filas.ok()) {
        common::MuestraFallo(QString(), filas.error(), QStringLiteral("Error"));
        return false;
    }
    std::vector<QVariantList> valores;
    for (const panel::FilaPlantilla &f : *filas)
        valores.push_back({ f.clave, f.descripcion, f.maestra ? 1 : 0 });
    // Values go in the order of these names. Clave has no grid column, but bAceptar_Click needs it
    // to load the template; Maestra is stored as 1 or 0 for the column's formatter.
    Data1->setRows(
        { QStringLiteral("Clave"), QStringLiteral("Descripcion"), QStringLiteral("Maestra") },
        valores);
    return true;
}

void DialogoPlantillas::bArribaM_Click()
{
    if (Data1->isEmpty())
        return;
    if (Data1->bof() || Data1->eof()) {
        QApplication::beep();
        return;
    }
    Data1->moveFirst();
}

void DialogoPlantillas::bAbajoM_Click()
{
    if (Data1->isEmpty())
        return;
    if (Data1->bof() || Data1->eof()) {
        QApplication::beep();
        return;
    }
    // From the last of three rows the move runs past the end, and moveLast brings the row back to
    // the third, so a further touch does not meet the beep above.
    Data1->moveNext();
    if (Data1->eof())
        Data1->moveLast();
}

frmAPla::frmAPla(panel::EditorPagina &editor)
    : DialogoPlantillas(QStringLiteral("frmAPla"), editor)
{
    setWindowTitle(QStringLiteral("Plantillas de Atributos"));
    setSizeTwips(7560, 6240);
    placeTwips(dxDBGrid1, 120, 120, 5400, 5880);
    placeTwips(bArribaM, 5760, 120, 1620, 900);
    placeTwips(bAbajoM, 5760, 1140, 1620, 900);
    placeTwips(bAceptar, 5760, 4080, 1620, 900);
    placeTwips(bCancelar, 5760, 5100, 1620, 900);
    connect(bAceptar, &TouchButton::activated, this, &frmAPla::bAceptar_Click);
    llenaLista();
}

void frmAPla::abre(panel::EditorPagina &editor, QWidget *ventana)
{
    frmAPla d(editor);
    d.frm = ventana;
    d.centreOnScreen();
    // The dialog is a local object: the modal run returns before it is destroyed.
    Modal::run(d);
}

void frmAPla::bAceptar_Click()
{
    const panel::ControlesPanel p = editor().controlesPagina();
    panel::LimpiaBotones(p, true);
    // The page is already cleared at this point, so the template lands on empty keys. A failed
    // load is shown, and the dialog still closes as accepted.
    if (!Data1->isEmpty() && Data1->currentRow() >= 0) {
        const Status s
            = panel::CargaBotonesPlantilla(p, Data1->value(QStringLiteral("Clave")).toString());
        if (!s.ok())
            common::MuestraFallo(QString(), s.error(), QStringLiteral("Error"));
    }
    accept();
}

} // namespace kuz::sales
