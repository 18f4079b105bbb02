/*
 * Keeps the rows of `PlanosDepartamentos` for one department: a grid lists them and the fields
 * beside it show the current one or take a new one. The department is the caption of `cCodDpto`,
 * which `cargaLista` binds into the query behind `Data1`; its row moves fill the fields while
 * nothing is being edited. `bAlta_Click` and `bModificar_Click` set the flags `m_alta` and
 * `m_modificacion` and then call `PonModo`, which reads them, so the flags have to be right first.
 * `bAceptar_Click` checks the fields, writes the row and reloads the list, while `bCancelar_Click`
 * goes back to the stored row.
 */
#include "plans/frmPlanos.h"

#include "common/Avisos.h"
#include "dialogs/CabeceraDpto.h"
#include "dialogs/frmDptos.h"
#include "maintenance/VentanaMantenimiento.h"
#include "platform/db/Db.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"

#include <QFont>
#include <QSqlRecord>

namespace kuz::plans {

using namespace platform;

namespace {

const QString kFalso = QStringLiteral("Falso");

// A null column, or one the record does not have, is shown as an empty text.
QString textoColumna(const QVariant &valor)
{
    return valor.isNull() ? QString() : valor.toString();
}

} // namespace

QString consultaPlanos()
{
    // The grid's columns and `ponCampos` look these fields up by name, so a column renamed or
    // dropped here has to be changed there too.
    return QStringLiteral("SELECT IdDepartamento, IdSala, Descripcion, CaracterMesa FROM "
                          "PlanosDepartamentos WHERE IdDepartamento = ? ORDER BY IdSala");
}

Status AltaPlano(Db &db, const FichaPlano &ficha)
{
    // The values are bound by position, in the order of the column list. A failure is returned to
    // the caller, which reads the kind of error from the same `db`.
    auto r = db.exec(QStringLiteral("INSERT INTO PlanosDepartamentos (IdDepartamento, IdSala, "
                                    "CaracterMesa, Descripcion) VALUES (?, ?, ?, ?)"),
        { ficha.departamento, ficha.sala, ficha.caracterMesa, ficha.descripcion });
    return r.ok() ? Status() : Status::failureOf(r);
}

Status ModificaPlano(Db &db, const FichaPlano &ficha)
{
    // Here the key values come last, as the placeholders do. Department and room only find the row
    // and are never changed by it.
    auto r = db.exec(QStringLiteral("UPDATE PlanosDepartamentos SET CaracterMesa = ?, "
                                    "Descripcion = ? WHERE IdDepartamento = ? AND IdSala = ?"),
        { ficha.caracterMesa, ficha.descripcion, ficha.departamento, ficha.sala });
    return r.ok() ? Status() : Status::failureOf(r);
}

frmPlanos::frmPlanos()
    : Form(QStringLiteral("frmPlanos"))
{
    setWindowTitle(QStringLiteral("Creación de Planos "));
    setSizeTwips(10440, 6780);

    auto rotulo
        = [this](const QString &nombre, const QString &texto, int left, int top, int width) {
              auto *l = new Label(nombre, this);
              l->setCaption(texto);
              placeTwips(l, left, top, width, 360);
              return l;
          };
    auto caja = [this](const QString &nombre, int left, int top, int width) {
        auto *t = new TextField(nombre, this);
        placeTwips(t, left, top, width, 450);
        return t;
    };
    auto tecla = [this](const QString &nombre, const QString &texto, int left, int top, int width,
                     int height) {
        auto *b = new TouchButton(nombre, texto, this);
        placeTwips(b, left, top, width, height);
        return b;
    };

    lDpto = rotulo(QStringLiteral("lDpto"), QStringLiteral("Departamento"), 120, 120, 2400);
    // Besides showing the department's code, this caption is where the code is kept: `cargaLista`
    // and `bAceptar_Click` read it back as a number.
    cCodDpto = new Label(QStringLiteral("cCodDpto"), this);
    cCodDpto->setFrameShape(QFrame::Panel);
    cCodDpto->setFrameShadow(QFrame::Sunken);
    placeTwips(cCodDpto, 120, 510, 900, 420);
    cDpto = new Label(QStringLiteral("cDpto"), this);
    cDpto->setFrameShape(QFrame::Panel);
    cDpto->setFrameShadow(QFrame::Sunken);
    placeTwips(cDpto, 1080, 510, 4200, 420);
    bDpto = tecla(QStringLiteral("bDpto"), QStringLiteral("..."), 5340, 450, 720, 540);

    // The record set is made before the grid, which is bound to it by reference.
    Data1 = new RecordSet(terminal::ConexionBD(), this);
    DBGrid1 = new BoundGrid(QStringLiteral("DBGrid1"), *Data1, this);
    placeTwips(DBGrid1, 120, 1140, 5940, 4320);
    DBGrid1->addColumn(QStringLiteral("Dpto"), QStringLiteral("IdDepartamento"), twips(700));
    DBGrid1->addColumn(QStringLiteral("Sala"), QStringLiteral("IdSala"), twips(800));
    DBGrid1->addColumn(QStringLiteral("Nombre plano"), QStringLiteral("Descripcion"), twips(2900));
    DBGrid1->addColumn(QStringLiteral("Carácter"), QStringLiteral("CaracterMesa"), twips(1100));

    cModo = maintenance::VentanaMantenimiento::creaEtiquetaModo(this);
    placeTwips(cModo, 6300, 120, 3990, 420);

    rotulo(QStringLiteral("Label1"), QStringLiteral("Código Sala"), 6300, 780, 3000);
    cCodSala = caja(QStringLiteral("cCodSala"), 6300, 1170, 1500);
    bNum = tecla(QStringLiteral("bNum"), QStringLiteral("123"), 7920, 1125, 720, 540);
    rotulo(QStringLiteral("Label2"), QStringLiteral("Nombre plano:"), 6300, 1860, 3000);
    cDescripcion = caja(QStringLiteral("cDescripcion"), 6300, 2250, 3090);
    cDescripcion->setMaxLength(50);
    bAlfa = tecla(QStringLiteral("bAlfa"), QStringLiteral("ABC"), 9480, 2205, 720, 540);
    rotulo(QStringLiteral("Label3"), QStringLiteral("Carácter Sala"), 6300, 2940, 3000);
    cCaracterMesa = caja(QStringLiteral("cCaracterMesa"), 6300, 3330, 1500);
    cCaracterMesa->setMaxLength(10);
    bNum2 = tecla(QStringLiteral("bNum2"), QStringLiteral("ABC"), 7920, 3285, 720, 540);

    bAlta = tecla(QStringLiteral("bAlta"), QStringLiteral("Alta"), 120, 5640, 1380, 780);
    bModificar
        = tecla(QStringLiteral("bModificar"), QStringLiteral("Modificar"), 1635, 5640, 1380, 780);
    bEliminar
        = tecla(QStringLiteral("bEliminar"), QStringLiteral("Eliminar"), 3150, 5640, 1380, 780);
    bCerrar = tecla(QStringLiteral("bCerrar"), QStringLiteral("Cerrar"), 4680, 5640, 1380, 780);
    bAceptar = tecla(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), 6300, 5640, 1860, 780);
    bCancelar
        = tecla(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), 8430, 5640, 1860, 780);

    // `m_ficha` has to exist before `rowMoved` is connected and before the first `PonModo`, since
    // `muestraFila` and `PonModo` both use it. `PonModo` hands over only the mode, so these lists
    // are where a control is tied to one.
    m_ficha = new maintenance::VentanaMantenimiento(this, cModo);
    m_ficha->botonesConsulta = { bAlta, bModificar, bEliminar, bCerrar };
    m_ficha->botonesEdicion = { bAceptar, bCancelar };
    // Moving in the list while editing would overwrite what is being typed.
    m_ficha->zonaConsulta = { DBGrid1 };
    m_ficha->zonaEdicion = { cCodSala, cDescripcion, cCaracterMesa };
    m_ficha->activosEdicion = { bAlfa };
    m_ficha->activosAlta = { bNum, bNum2 };
    m_ficha->focoEdicion = cCodSala;

    connect(bAlta, &TouchButton::activated, this, [this] { bAlta_Click(); });
    connect(bModificar, &TouchButton::activated, this, [this] { bModificar_Click(); });
    connect(bEliminar, &TouchButton::activated, this, [this] { bEliminar_Click(); });
    connect(bCerrar, &TouchButton::activated, this, [this] { bCerrar_Click(); });
    connect(bAceptar, &TouchButton::activated, this, [this] { bAceptar_Click(); });
    connect(bCancelar, &TouchButton::activated, this, [this] { bCancelar_Click(); });
    connect(bDpto, &TouchButton::activated, this, [this] { bDpto_Click(); });
    connect(bNum, &TouchButton::activated, this, [this] { m_ficha->abreNumerico(cCodSala); });
    connect(bAlfa, &TouchButton::activated, this, [this] { m_ficha->abreTeclado(cDescripcion); });
    connect(bNum2, &TouchButton::activated, this, [this] { m_ficha->abreTeclado(cCaracterMesa); });
    connect(Data1, &RecordSet::rowMoved, this, [this] { muestraFila(); });
    // The key columns are those of the WHERE in `ModificaPlano`, and the two fields those of its
    // SET. A column added to that statement belongs in this list as well.
    m_ficha->vigilaCambios(QStringLiteral("PlanosDepartamentos"),
        { QStringLiteral("IdDepartamento"), QStringLiteral("IdSala") },
        maintenance::VentanaMantenimiento::filaActual(Data1),
        { maintenance::VentanaMantenimiento::campo(
              cDescripcion, QStringLiteral("Descripcion"), QStringLiteral("Nombre plano")),
            maintenance::VentanaMantenimiento::campo(
                cCaracterMesa, QStringLiteral("CaracterMesa"), QStringLiteral("Carácter Sala")) });

    PonModo(false);
}

void frmPlanos::muestraModal(Form *llamador)
{
    Forms::runOnce<frmPlanos>(llamador);
}

frmPlanos *frmPlanos::muestraSinEsperar(Form *llamador)
{
    // Asked before `Forms::get`, so that it tells a window that was already loaded from one
    // fetched just now. A first load gets its rows through `onLoad`, and a window still on view is
    // not reloaded, so an edit under way there is left alone.
    const bool cargada = Forms::loaded<frmPlanos>();
    auto *w = Forms::get<frmPlanos>();
    w->frm = llamador;
    // Shown again after a close: the plans may have changed meanwhile.
    if (cargada && !w->isVisible())
        w->cargaLista();
    w->showForm();
    return w;
}

void frmPlanos::onLoad()
{
    // The department comes first: `cargaLista` reads it from the caption of `cCodDpto`.
    dialogs::CargaDptoFormulario(this);
    cargaLista();
}

void frmPlanos::cargaLista()
{
    // A caption of " 12 " gives department 12; an empty or non-numeric one gives 0, and the query
    // then runs for department 0.
    Data1->setSource(consultaPlanos(), { cCodDpto->caption().trimmed().toInt() });
    const Status s = Data1->refresh();
    if (!s.ok())
        common::MuestraFallo(QString(), s.error(), QStringLiteral("Error"));
    // Called even after a failed refresh, so the fields follow the current row without relying on
    // a row move being signalled.
    muestraFila();
}

void frmPlanos::muestraFila()
{
    // While a row is being edited the fields hold what the user typed, and a row move must not
    // replace it.
    if (m_ficha->editando())
        return;
    ponCampos();
}

void frmPlanos::ponCampos()
{
    const int fila = Data1->currentRow();
    // Without a current row the fields keep their contents; a caller that wants them empty calls
    // `LimpiaCampos`, as `bCancelar_Click` does.
    if (fila < 0)
        return;
    const QSqlRecord &r = Data1->record(fila);
    cCodSala->setText(textoColumna(r.value(QStringLiteral("IdSala"))));
    cCaracterMesa->setText(textoColumna(r.value(QStringLiteral("CaracterMesa"))));
    cDescripcion->setText(textoColumna(r.value(QStringLiteral("Descripcion"))));
}

void frmPlanos::PonModo(bool editando)
{
    // With `editando` false the flags do not count here; with it true, `m_alta` chooses between a
    // new row and a change. The read-only state below follows `m_modificacion` alone, so callers
    // clear that flag before leaving the edit, or the code would stay locked.
    m_ficha->ponModo(!editando ? maintenance::ModoMantenimiento::Consulta
            : m_alta           ? maintenance::ModoMantenimiento::Alta
                               : maintenance::ModoMantenimiento::Modificacion);
    // The code names the row a change is stored on: it is not edited there.
    cCodSala->setReadOnly(m_modificacion);
}

void frmPlanos::LimpiaCampos()
{
    cCodSala->clear();
    cDescripcion->clear();
    cCaracterMesa->clear();
}

void frmPlanos::bAlta_Click()
{
    m_alta = true;
    m_modificacion = false;
    // The fields are emptied so that the new row does not start from the values of the one last
    // shown.
    LimpiaCampos();
    PonModo(true);
    cCodSala->setFocus();
}

void frmPlanos::bModificar_Click()
{
    m_modificacion = true;
    m_alta = false;
    PonModo(true);
    // The room code is read-only during a change, so typing starts at the first field that can be
    // edited.
    cDescripcion->setFocus();
}

void frmPlanos::bEliminar_Click()
{
    // No plan is deleted: the key only shows the current row again.
    ponCampos();
}

void frmPlanos::bDpto_Click()
{
    auto *picker = Forms::get<dialogs::frmDptos>();
    // Label positions are in pixels of this window, while the picker is placed in twips. At 15
    // twips a pixel, a label 8 pixels in, within a window at 1000 twips, puts the picker at 8 * 15
    // + 1000 + 100 = 1220. Adding the label's height places it just under the label.
    picker->moveTwips(lDpto->x() * kTwipsPerPixel + leftTwips() + 100,
        lDpto->y() * kTwipsPerPixel + topTwips() + lDpto->height() * kTwipsPerPixel);
    Forms::llamaModal<dialogs::frmDptos>(this, cCodDpto);
    Forms::unload<dialogs::frmDptos>();
    // The list is reloaded however the picker was closed, since the caption of `cCodDpto` may name
    // another department now.
    cargaLista();
}

void frmPlanos::bAceptar_Click()
{
    bool numerico = false;
    // " 7 " is taken as 7, while an empty text or "7a" leaves `numerico` false. A failed check
    // returns with the mode and the flags unchanged, so the user corrects the field and accepts
    // again.
    const int sala = cCodSala->text().trimmed().toInt(&numerico);
    if (!numerico) {
        common::MuestraAviso(QStringLiteral("El código ha de ser numérico y es obligatorio..."),
            QStringLiteral("Error de código"), kFalso);
        cCodSala->setFocus();
        return;
    }
    // Blanks alone do not count as a description. The trimming is only for this test: the text is
    // stored as typed.
    if (cDescripcion->text().trimmed().isEmpty()) {
        common::MuestraAviso(QStringLiteral("La Descripción es obligatoria..."),
            QStringLiteral("Error en la descripción"), kFalso);
        cDescripcion->setFocus();
        return;
    }
    const FichaPlano ficha { cCodDpto->caption().trimmed().toInt(), sala, cDescripcion->text(),
        cCaracterMesa->text() };
    Db &db = terminal::ConexionBD();
    // `m_modificacion` decides between UPDATE and INSERT. When `guardaCambio` gives no value there
    // is no result to report, and the window stays in edit mode with its fields as they are.
    const auto guardado = m_ficha->guardaCambio(
        [&] { return m_modificacion ? ModificaPlano(db, ficha) : AltaPlano(db, ficha); });
    if (!guardado)
        return;
    if (const Status &s = *guardado; !s.ok()) {
        // A broken constraint is reported as a code already in use; other errors show the
        // database's own code. `lastError` is read before anything else runs on the connection,
        // and the edit stays open in both cases.
        if (db.lastError().kind == DbErrorKind::Constraint)
            common::MuestraAviso(
                QStringLiteral("El código ") + cCodSala->text() + QStringLiteral(" ya existe..."),
                QStringLiteral("Error de código"), kFalso);
        else
            common::MuestraFallo(
                QString(), s.error(), QStringLiteral("Error: ") + db.lastError().code);
        return;
    }
    // Both flags are cleared before `PonModo`, which unlocks the room code again. The reload comes
    // last because `muestraFila` does nothing while `m_ficha` is still editing.
    m_alta = false;
    m_modificacion = false;
    PonModo(false);
    bEliminar->setEnabled(true);
    bModificar->setEnabled(true);
    cargaLista();
}

void frmPlanos::bCancelar_Click()
{
    m_alta = false;
    m_modificacion = false;
    PonModo(false);
    // The stored values of the current row replace what was typed; with an empty list there is
    // nothing to go back to, so the fields are cleared.
    if (Data1->currentRow() >= 0)
        ponCampos();
    else
        LimpiaCampos();
}

void frmPlanos::bCerrar_Click()
{
    // The window can be run modally by `muestraModal` or shown by `muestraSinEsperar`. Rejecting
    // ends the modal run; otherwise it is just closed, and the next `muestraSinEsperar` reloads
    // its list if it is still loaded.
    if (isModal())
        reject();
    else
        close();
}

} // namespace kuz::plans
