/*
 * Maintains the list of stock families with a grid on the left and an edit card on the right.
 * VentanaMantenimiento holds the mode and the groups of controls that belong to browsing, editing
 * and adding, while this window supplies the rows and the save. Moving in the grid copies the row
 * to the card unless an edit is open. A save closes the edit first, then reloads the list and, for
 * a new family, looks up its row.
 */
#include "maintenance/frmFamilia.h"

#include "common/Avisos.h"
#include "data/almacen/Almacen.h"
#include "data/catalogo/Catalogo.h"
#include "platform/forms/Forms.h"
#include "terminal/Globals.h"

#include <QSqlRecord>

namespace kuz::maintenance {

using namespace platform;

frmFamilia::frmFamilia()
    : Form(QStringLiteral("frmFamilia"))
{
    setWindowTitle(QStringLiteral("Mantenimiento Familia de Platos"));
    setSizeTwips(11400, 7200);

    cGrid = new QFrame(this);
    cGrid->setObjectName(QStringLiteral("cGrid"));
    cGrid->setFrameShape(QFrame::StyledPanel);
    placeTwips(cGrid, 120, 120, 5250, 6960);
    Data1 = new RecordSet(this);
    dxDBGrid1 = new BoundGrid(QStringLiteral("dxDBGrid1"), *Data1, cGrid);
    placeTwips(dxDBGrid1, 120, 120, 5010, 4860);
    dxDBGrid1->addColumn(QStringLiteral("IdCategoria"), QStringLiteral("IdFamilia"), twips(1300));
    dxDBGrid1->addColumn(QStringLiteral("Descripcion"), QStringLiteral("Descripcion"), twips(3400));
    auto tecla = [this](QWidget *padre, const QString &nombre, const QString &texto, int left,
                     int top, int width, int height) {
        auto *b = new TouchButton(nombre, texto, padre);
        placeTwips(b, left, top, width, height);
        return b;
    };
    // Parent and position go together: these coordinates start at the corner of `cGrid`, those of
    // the card's keys at the corner of `cFicha`.
    bArribaM = tecla(cGrid, QStringLiteral("bArribaM"), QStringLiteral("▲"), 120, 5100, 2445, 780);
    bAbajoM = tecla(cGrid, QStringLiteral("bAbajoM"), QStringLiteral("▼"), 2685, 5100, 2445, 780);
    bAlta = tecla(cGrid, QStringLiteral("bAlta"), QStringLiteral("Añadir"), 120, 6000, 1200, 780);
    bModificar = tecla(
        cGrid, QStringLiteral("bModificar"), QStringLiteral("Modificar"), 1390, 6000, 1200, 780);
    bEliminar = tecla(
        cGrid, QStringLiteral("bEliminar"), QStringLiteral("Eliminar"), 2660, 6000, 1200, 780);
    bCerrar
        = tecla(cGrid, QStringLiteral("bCerrar"), QStringLiteral("Cerrar"), 3930, 6000, 1200, 780);

    cFicha = new QFrame(this);
    cFicha->setObjectName(QStringLiteral("cFicha"));
    cFicha->setFrameShape(QFrame::StyledPanel);
    placeTwips(cFicha, 5490, 120, 5790, 6960);
    cModo = VentanaMantenimiento::creaEtiquetaModo(cFicha);
    placeTwips(cModo, 120, 90, 5550, 360);
    auto rotulo = [this](const QString &nombre, const QString &texto, int top) {
        auto *l = new Label(nombre, cFicha);
        l->setCaption(texto);
        placeTwips(l, 120, top, 1320, 420);
        return l;
    };
    rotulo(QStringLiteral("Label1"), QStringLiteral("Código:"), 600);
    cCódigo = new TextField(QStringLiteral("cCódigo"), cFicha);
    placeTwips(cCódigo, 1440, 600, 1320, 420);
    bNum = tecla(cFicha, QStringLiteral("bNum"), QStringLiteral("123"), 2820, 540, 720, 540);
    rotulo(QStringLiteral("Label2"), QStringLiteral("Descripción:"), 1200);
    cDescripción = new TextField(QStringLiteral("cDescripción"), cFicha);
    placeTwips(cDescripción, 1440, 1200, 3420, 420);
    VentanaMantenimiento::limitaAColumnas(
        QStringLiteral("ALM_Familias"), { { cDescripción, QStringLiteral("Descripcion") } });
    bAlfa = tecla(cFicha, QStringLiteral("bAlfa"), QStringLiteral("ABC"), 4920, 1140, 720, 540);
    bAceptar = tecla(
        cFicha, QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), 1440, 6000, 2000, 780);
    bCancelar = tecla(
        cFicha, QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), 3600, 6000, 2000, 780);

    // Built after the controls, since its lists hold pointers to them, and filled before `ponModo`
    // sets the first mode. The two frames are the zones for browsing and editing.
    m_ficha = new VentanaMantenimiento(this, cModo);
    m_ficha->botonesConsulta = { bAlta, bArribaM, bAbajoM, bModificar, bEliminar, bCerrar };
    m_ficha->botonesEdicion = { bAceptar, bCancelar };
    m_ficha->zonaConsulta = { cGrid };
    m_ficha->zonaEdicion = { cFicha };
    m_ficha->activosEdicion = { bAlfa };
    // The numeric keypad belongs to adding alone, because it types into the code box and the code
    // is fixed once the family exists.
    m_ficha->activosAlta = { bNum };
    // These need a current row. `bAlta` and `bCerrar` are left out, as they make sense on an empty
    // list too.
    m_ficha->botonesFila = { bArribaM, bAbajoM, bModificar, bEliminar };
    m_ficha->focoEdicion = cCódigo;
    m_ficha->limpiaFicha = [this] {
        cCódigo->clear();
        cDescripción->clear();
    };
    m_ficha->ponModo(ModoMantenimiento::Consulta);
    // Rows are identified by IdFamilia, and Descripcion is the one field compared, being the one a
    // modification can alter.
    m_ficha->vigilaCambios(QStringLiteral("ALM_Familias"), { QStringLiteral("IdFamilia") },
        VentanaMantenimiento::filaActual(Data1),
        { VentanaMantenimiento::campo(
            cDescripción, QStringLiteral("Descripcion"), QStringLiteral("Descripción")) });

    connect(Data1, &RecordSet::rowMoved, this, [this] { muestraFila(); });
    connect(bArribaM, &TouchButton::activated, this,
        [this] { VentanaMantenimiento::anterior(*Data1); });
    connect(bAbajoM, &TouchButton::activated, this,
        [this] { VentanaMantenimiento::siguiente(*Data1); });
    connect(bAlta, &TouchButton::activated, this, [this] { bAlta_Click(); });
    connect(bModificar, &TouchButton::activated, this, [this] { bModificar_Click(); });
    connect(bAceptar, &TouchButton::activated, this, [this] { bAceptar_Click(); });
    connect(bCerrar, &TouchButton::activated, this, &QDialog::reject);
    connect(bNum, &TouchButton::activated, this, [this] { m_ficha->abreNumerico(cCódigo); });
    // bEliminar, bAlfa and bCancelar do nothing here: no family is deleted, and only a save
    // leaves an edit.
}

void frmFamilia::muestraModal(Form *llamador)
{
    Forms::runOnce<frmFamilia>(llamador);
}

void frmFamilia::onLoad()
{
    VentanaMantenimiento::ajustaPantalla(*this);
    cargaLista();
}

// Tells the helper whether there are rows to work on; `onLoad` is where the list is filled.
void frmFamilia::onActivate()
{
    m_ficha->primeraActivacion(!Data1->isEmpty());
}

// On a failed read the message is shown and the rows already listed stay.
void frmFamilia::cargaLista()
{
    auto filas = data::FamiliasAlmacen(terminal::ConexionBD());
    if (!filas.ok()) {
        common::MuestraFallo({}, filas.error(), QStringLiteral("Error"));
        return;
    }
    Data1->setRows(*filas);
}

void frmFamilia::muestraFila()
{
    // The card shows the current row, as boxes bound to the list do; an edit keeps its card.
    if (m_ficha->editando() || Data1->currentRow() < 0)
        return;
    cCódigo->setText(Data1->value(QStringLiteral("IdFamilia")).toString());
    cDescripción->setText(Data1->value(QStringLiteral("Descripcion")).toString());
}

// The code box is opened for typing because `bModificar_Click` locks it.
void frmFamilia::bAlta_Click()
{
    cCódigo->setReadOnly(false);
    m_ficha->alta();
}

// The code is the key the save uses to find the family, so it is locked for the whole edit. The
// box can still take the focus while read-only.
void frmFamilia::bModificar_Click()
{
    cCódigo->setReadOnly(true);
    m_ficha->modificacion();
    cCódigo->setFocus();
}

// Saves the card and returns to browsing. Each early return leaves the edit open with the typed
// text in place, so the user can correct it and accept again.
void frmFamilia::bAceptar_Click()
{
    // Kept in a local because it is needed again after `terminaEdicion` has closed the edit.
    const bool alta = m_ficha->lAlta;
    int codigo = cCódigo->text().trimmed().toInt();
    QString descripcion;
    if (alta) {
        // A new family needs both values read and checked; without a result nothing is saved. The
        // code found here replaces the one parsed above.
        const auto leidos = VentanaMantenimiento::leeCodigoYDescripcion(cCódigo, cDescripción);
        if (!leidos)
            return;
        std::tie(codigo, descripcion) = *leidos;
    } else {
        // In a modification the code is locked, so the description is the only input left to
        // check.
        auto d = data::LeeDescripcionCatalogo(cDescripción->text());
        if (!d.ok()) {
            common::MuestraFallo({}, d.error(), d.code());
            cDescripción->setFocus();
            return;
        }
        descripcion = *d;
    }
    // Declared outside the lambda so that the details the store writes into it can still be read
    // once `guardaCambio` has returned.
    DbError fallo;
    const auto guardado = m_ficha->guardaCambio([&] {
        return data::GuardaFamiliaAlmacen(
            terminal::ConexionBD(), codigo, descripcion, alta, &fallo);
    });
    // The result has two levels: no value ends the action here, while a value carries the store's
    // own Status, checked next.
    if (!guardado)
        return;
    if (!guardado->ok()) {
        // The general message with the statement's error appears only if the first call didn't
        // already report a deleted record.
        if (!VentanaMantenimiento::avisaRegistroEliminado(*guardado))
            VentanaMantenimiento::avisaFalloSentencia(fallo, cCódigo->text());
        return;
    }
    // The edit has to end before the reload, because `muestraFila` ignores row moves while one is
    // open and the card would not follow the list.
    m_ficha->terminaEdicion();
    cCódigo->setReadOnly(false);
    cargaLista();
    // The list is read by code: a new family stands at its place, not always at the end.
    if (alta) {
        // Built from the parsed number, so a code typed as "07" is searched as "7", the form the
        // cell has as text.
        const QString nuevo = QString::number(codigo);
        Data1->findFirst([&nuevo](const QSqlRecord &r) {
            return r.value(QStringLiteral("IdFamilia")).toString() == nuevo;
        });
    }
    // If the list was empty on opening, `onActivate` reported no rows; after the first family is
    // saved there is one for the row keys to act on.
    m_ficha->habilitaFilas(true);
}

} // namespace kuz::maintenance
