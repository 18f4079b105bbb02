/*
 * Builds the three-button delete dialog and carries out the choice on the sales screen that opened
 * it, reached through frm. Both deletions check the waiter's permission, run their data call
 * inside the screen's escribeRetenida, tell the user of a failure or refusal, then reload with
 * LeeMesas and close. The line deletion takes its table and line from the grid's current row, the
 * account deletion its table from the screen's caption.
 */
#include "sales/dialogs/frmBorra.h"

#include "common/Avisos.h"
#include "data/lookups/Personal.h"
#include "data/tira/BorraLineas.h"
#include "data/tira/Operaciones.h"
#include "data/tira/Totales.h"
#include "platform/core/Importe.h"
#include "platform/forms/Modal.h"
#include "printing/cocina/AvisoCocina.h"
#include "sales/dialogs/LlamadorVentas.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QKeyEvent>
#include <QMessageBox>

namespace kuz::sales {

using namespace platform;

namespace {

// A waiter barred from cancelling lines gets this box and nothing changes. A waiter code that
// cannot be read counts as barred.
bool permisoDenegado(fKUZ &v, const QString &titulo)
{
    bool ok = false;
    const int camarero = v.cCamarero->caption().trimmed().toInt(&ok);
    // The lock is looked up only for a readable code: "12" asks for waiter 12, while an empty
    // caption leaves ok false and yields a ready-made true, the barred answer.
    const auto bloqueo = ok
        ? data::TieneBloqueoAnularLineas(v.cCodDpto->caption().trimmed().toInt(), camarero)
        : Result<bool>(true);
    // One case lets the waiter through: the lookup worked and found no lock. A failed lookup ends
    // in the refusal box.
    if (bloqueo.ok() && !*bloqueo)
        return false;
    Modal::msgBox(QStringLiteral("PERMISO DENEGADO"), titulo, QMessageBox::Warning);
    return true;
}

// A failed action changed nothing (its transaction rolled back): the error log keeps it and the
// user is told.
template <typename R> void avisaFallo(const R &r, const QString &accion)
{
    (void)data::registraErrorOperacion(terminal::ConexionBD(), r.code(), r.error(), 0, 0);
    common::MuestraAviso(QStringLiteral("No se ha podido %1; la mesa queda como estaba.\n%2")
                             .arg(accion, common::TextoFallo(r.error())),
        QStringLiteral("Error"), QStringLiteral("Falso"));
}

} // namespace

const QString frmBorra::kTitulo = QStringLiteral("Eliminar");

frmBorra::frmBorra()
    : Form(QStringLiteral("frmBorra"))
{
    setWindowTitle(kTitulo);
    setSizeTwips(6840, 1800);
    bLinea = new TouchButton(QStringLiteral("bLinea"), QStringLiteral("Línea"), this);
    placeTwips(bLinea, 120, 240, 2100, 1200);
    bCuenta = new TouchButton(QStringLiteral("bCuenta"), QStringLiteral("Cuenta"), this);
    placeTwips(bCuenta, 2370, 240, 2100, 1200);
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), this);
    placeTwips(bCancelar, 4620, 240, 2100, 1200);
    connect(bLinea, &TouchButton::activated, this, &frmBorra::bLinea_Click);
    connect(bCuenta, &TouchButton::activated, this, &frmBorra::bCuenta_Click);
    connect(bCancelar, &TouchButton::activated, this, &frmBorra::elige);
}

void frmBorra::onActivate()
{
    if (fKUZ *v = pantallaVentas(frm)) {
        v->Timer2->setEnabled(false);
        v->TimerTurno->setEnabled(false);
    }
}

void frmBorra::keyPressEvent(QKeyEvent *event)
{
    // Escape deletes the line, as the key the dialog was opened with.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        bLinea_Click();
        return;
    }
    Form::keyPressEvent(event);
}

// Cancelar closes with accept like the other keys, so the modal result does not tell the opener
// which choice was made.
void frmBorra::elige()
{
    accept();
}

void frmBorra::bLinea_Click()
{
    fKUZ *v = pantallaVentas(frm);
    // Closes without a word when there is no sales screen or no readable row. With 3 rows,
    // currentRow must be 0 to 2.
    if (!v || v->Data1->isEmpty() || v->Data1->currentRow() < 0
        || v->Data1->currentRow() >= v->Data1->rowCount()) {
        accept();
        return;
    }
    if (permisoDenegado(*v, QStringLiteral("Mensaje de Aviso"))) {
        accept();
        return;
    }
    data::PeticionLinea p;
    p.departamento = v->cCodDpto->caption().trimmed().toInt();
    p.mesa = v->Data1->value(QStringLiteral("Mesa")).toString();
    p.id = v->Data1->value(QStringLiteral("ID")).toLongLong();
    p.camarero = v->cCamarero->caption().trimmed().toInt();
    // The two settings are tested against opposite values: anything but "0" turns cocina on,
    // anything but "1" turns avisoCocina on. An empty setting therefore turns on both.
    p.cocina = terminal::Param.lMulbre != QLatin1String("0");
    p.avisoCocina = terminal::Param.lNoEnviaAnulacionCocina != QLatin1String("1");
    Db &db = terminal::ConexionBD();
    // A cancellation writes its negative line on the table: in the table's held step.
    Result<data::LineaQuitada> r = data::LineaQuitada();
    // The callback leaves its outcome in r, where the code below finds the details (yaAnulada,
    // negativa, aviso); the step itself receives just a status, which tells it whether the write
    // succeeded.
    const auto retenida = v->escribeRetenida(p.departamento, p.mesa, [&] {
        r = data::quitaLinea(db, p);
        return r.ok() ? Status() : Status::failureOf(r);
    });
    // The step ended without error but answered false: the dialog closes with no message, reload
    // or kitchen slip.
    if (retenida.ok() && !*retenida) {
        accept();
        return;
    }
    // The step can fail while r still looks good, so its failure is copied into r before r is
    // tested. Otherwise it would go untold and a kitchen slip could be printed.
    if (!retenida.ok())
        r = Result<data::LineaQuitada>::failureOf(retenida);
    if (!r.ok()) {
        avisaFallo(r, QStringLiteral("quitar la línea"));
    } else if (r->yaAnulada) {
        common::MuestraAviso(r->negativa
                ? QStringLiteral("Esta línea es la anulación de otra: no se puede anular.")
                : QStringLiteral("Esta línea ya está anulada."),
            QStringLiteral("Mensaje de Aviso"), QStringLiteral("Falso"));
    } else if (r->aviso) {
        // Paper after the commit: the line is cancelled whatever the printer does.
        printing::ContextoComanda cabecera = v->contextoComanda();
        // Table and covers come from the line just removed, replacing what the screen's context
        // holds.
        cabecera.mesa = p.mesa;
        cabecera.comensales = QString::number(r->comensales);
        (void)printing::AvisoCocina(db, cabecera,
            { r->unidades, r->familia, r->producto, r->descripcion },
            { printing::kAvisoAnulacion, p.mesa, true, {} });
    }
    // Runs after failures and refusals too. It comes before the empty test, which has to see the
    // rows left after the removal.
    v->LeeMesas();
    if (v->Data1->isEmpty()) {
        v->lTotal->setText(data::textoTotal(Importe()));
        v->bBorrar->setEnabled(false);
    }
    accept();
}

void frmBorra::bCuenta_Click()
{
    fKUZ *v = pantallaVentas(frm);
    if (!v) {
        accept();
        return;
    }
    // -1 is the answer that goes ahead; any other result closes the dialog with nothing changed.
    if (common::PreguntaMensaje(
            QStringLiteral("¿Desea borrar toda la Cuenta?"), 32, QStringLiteral("Anular Mesa"))
        != -1) {
        accept();
        return;
    }
    // The caption is used here, not the grid's current row, so the account can be deleted with no
    // line selected.
    const QString mesa = v->cMesa->caption();
    if (!mesa.isEmpty() && !permisoDenegado(*v, QStringLiteral("Mensaje de avíso"))) {
        // The cancellation lines of a billed table are written in the table's held step.
        const int dpto = v->cCodDpto->caption().trimmed().toInt();
        const int camarero = v->cCamarero->caption().trimmed().toInt();
        Result<data::CuentaQuitada> r = data::CuentaQuitada();
        const auto retenida = v->escribeRetenida(dpto, mesa, [&] {
            r = data::quitaCuenta(terminal::ConexionBD(), dpto, mesa, camarero);
            return r.ok() ? Status() : Status::failureOf(r);
        });
        // As with the line, a failure of the step replaces whatever the callback left in r, so one
        // branch below reports both kinds.
        if (!retenida.ok())
            r = Result<data::CuentaQuitada>::failureOf(retenida);
        if (retenida.ok() && !*retenida) {
            accept();
            return;
        }
        if (!r.ok())
            avisaFallo(r, QStringLiteral("anular la cuenta"));
        else if (r->fin == data::FinCuenta::TotalCero)
            common::MuestraAviso(QStringLiteral("No se puede anular, la factura esta a 0€\r Cierre "
                                                "la factura a Efectivo"),
                QStringLiteral("Mensaje de Aviso"), QString());
    }
    v->lTotal->setText(data::textoTotal(Importe()));
    for (QWidget *b : { static_cast<QWidget *>(v->bBorrar), static_cast<QWidget *>(v->bArriba),
             static_cast<QWidget *>(v->bAbajo) })
        b->setEnabled(false);
    v->LeeMesas();
    accept();
}

} // namespace kuz::sales
