/*
 * Lets a waiter choose a destination table and department and moves the whole origin table there.
 * The constructor lays out both tables and wires every chooser, so that a change of destination
 * code or department rereads the state shown in cEdo2. bAceptar_Click turns the captions into a
 * request, has EligeViaTraspaso pick the route and passes both to TraspasaMesa. The captions are
 * therefore working data as well as display: the states on screen travel with the request. The
 * sales screen, reached through ventas(), supplies the waiter and the current department and may
 * be absent.
 */
#include "sales/transfer/frmTrasp.h"

#include "common/Avisos.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Personal.h"
#include "data/mesas/ConsultasMesa.h"
#include "data/tira/Operaciones.h"
#include "dialogs/frmDptos.h"
#include "dialogs/frmNum.h"
#include "plans/FrmPlaV.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "printing/cocina/AvisoCambioMesa.h"
#include "sales/dialogs/EtiquetasDialogo.h"
#include "sales/dialogs/LlamadorVentas.h"
#include "sales/transfer/DestinoTraspaso.h"
#include "sales/transfer/TraspasoMesa.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QEvent>

namespace kuz::sales {

using namespace platform;

namespace {

// Title of the two notices raised when TraspasaMesa has not moved the table: changed state and
// failure.
const QString kTitulo = QStringLiteral("Traspaso de mesas");

} // namespace

frmTrasp::frmTrasp()
    : Form(QStringLiteral("frmTrasp"))
{
    setWindowTitle(QStringLiteral("Traspaso de mesa/cuenta"));
    setSizeTwips(9360, 6240);

    fOrigen = new QGroupBox(QStringLiteral("Mesa de Origen"), this);
    fOrigen->setObjectName(QStringLiteral("fOrigen"));
    placeTwips(fOrigen, 120, 120, 4500, 2400);
    placeTwips(etiqueta("Label1", QStringLiteral("Mesa:"), fOrigen), 120, 360, 1560, 420);
    cMesa = valor("cMesa", fOrigen);
    placeTwips(cMesa, 1740, 360, 2580, 420);
    placeTwips(etiqueta("Label2", QStringLiteral("Departamento:"), fOrigen), 120, 900, 1560, 420);
    cCodDpto = valor("cCodDpto", fOrigen);
    placeTwips(cCodDpto, 1740, 900, 600, 420);
    cDepartamento = valor("cDepartamento", fOrigen);
    placeTwips(cDepartamento, 2400, 900, 1920, 420);
    placeTwips(etiqueta("Label3", QStringLiteral("Estado:"), fOrigen), 120, 1440, 1560, 420);
    cEdo = valor("cEdo", fOrigen);
    placeTwips(cEdo, 1740, 1440, 2580, 420);

    fDestino = new QGroupBox(QStringLiteral("Mesa de Destino"), this);
    fDestino->setObjectName(QStringLiteral("fDestino"));
    placeTwips(fDestino, 4740, 120, 4500, 4320);
    lCódigo = etiqueta("lCódigo", QStringLiteral("Mesa:"), fDestino);
    placeTwips(lCódigo, 120, 360, 1560, 420);
    cMesa2 = new TextField(QStringLiteral("cMesa2"), fDestino);
    placeTwips(cMesa2, 1740, 360, 2580, 420);
    // A press on the field is caught in eventFilter and opens the table chooser.
    cMesa2->installEventFilter(this);
    lDpto = etiqueta("lDpto", QStringLiteral("Departamento:"), fDestino);
    placeTwips(lDpto, 120, 900, 1560, 420);
    cCodDpto2 = valor("cCodDpto2", fDestino);
    placeTwips(cCodDpto2, 1740, 900, 600, 420);
    cDepartamento2 = valor("cDepartamento2", fDestino);
    placeTwips(cDepartamento2, 2400, 900, 1920, 420);
    placeTwips(etiqueta("Label4", QStringLiteral("Estado:"), fDestino), 120, 1440, 1560, 420);
    cEdo2 = valor("cEdo2", fDestino);
    placeTwips(cEdo2, 1740, 1440, 2580, 420);
    bNum = new TouchButton(QStringLiteral("bNum"), QStringLiteral("Mesa"), fDestino);
    placeTwips(bNum, 120, 2160, 2040, 1200);
    bNum2 = new TouchButton(QStringLiteral("bNum2"), QStringLiteral("Departamento"), fDestino);
    placeTwips(bNum2, 2280, 2160, 2040, 1200);

    fAcciones = new QGroupBox(QStringLiteral("Acciones"), this);
    fAcciones->setObjectName(QStringLiteral("fAcciones"));
    placeTwips(fAcciones, 120, 2640, 4500, 1800);
    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), fAcciones);
    placeTwips(bAceptar, 120, 360, 2040, 1200);
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), fAcciones);
    placeTwips(bCancelar, 2280, 360, 2040, 1200);
    // Replaces the height set above with one fitted to the destination frame. QRect::bottom() is
    // one pixel short of the real edge, hence the + 1, and the origin frame's top offset is reused
    // as the lower margin: 120 + 4320 + 120 gives about 4560 twips instead of 6240.
    resize(width(), fDestino->geometry().bottom() + fOrigen->y() + 1);

    connect(bNum, &TouchButton::activated, this, &frmTrasp::eligeMesa);
    connect(lCódigo, &Label::clicked, this, &frmTrasp::eligeMesa);
    connect(bNum2, &TouchButton::activated, this, &frmTrasp::eligeDepartamento);
    connect(cCodDpto2, &Label::clicked, this, &frmTrasp::eligeDepartamento);
    connect(cDepartamento2, &Label::clicked, this, &frmTrasp::eligeDepartamento);
    connect(lDpto, &Label::clicked, this, &frmTrasp::eligeDepartamento);
    // These two signals keep cEdo2 in step with the destination, whether the pad, the plan or the
    // picker changed it, so the choosers need no refresh of their own.
    connect(cCodDpto2, &Label::changed, this, &frmTrasp::cCodDpto2_Change);
    connect(cMesa2, &QLineEdit::textChanged, this, &frmTrasp::refrescaEstado);
    connect(bAceptar, &TouchButton::activated, this, &frmTrasp::bAceptar_Click);
    connect(bCancelar, &TouchButton::activated, this, &frmTrasp::reject);

    centreOnScreen();
}

// Null when the dialog has no sales screen behind it; callers test for that.
fKUZ *frmTrasp::ventas() const
{
    return pantallaVentas(frm);
}

// Both sales screen timers are stopped at each activation, and this class does not start them
// again.
void frmTrasp::onActivate()
{
    if (fKUZ *v = ventas()) {
        v->Timer2->setEnabled(false);
        v->TimerTurno->setEnabled(false);
    }
}

bool frmTrasp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cMesa2 && event->type() == QEvent::MouseButtonPress) {
        eligeMesa();
        // Consumes the press, so the field itself does not handle it as well.
        return true;
    }
    return Form::eventFilter(watched, event);
}

bool frmTrasp::TienePermisoCambioDpto(int departamento, int camarero)
{
    // The lookup's answer already means "barred" and is passed on unchanged. A failed read also
    // yields true, and the short circuit below keeps a failed result from being dereferenced.
    const auto r = data::TienePermisoCambioDpto(departamento, camarero);
    if (!r.ok())
        qWarning("No se pudo leer el permiso de traspaso entre departamentos: %s",
            qPrintable(r.error()));
    // A right that cannot be read is not granted.
    return !r.ok() || *r;
}

void frmTrasp::eligeMesa()
{
    // Any setting other than the text "0", an empty one included, opens the plan instead of the
    // number pad.
    if (terminal::Param.lPlanningMesas != QLatin1String("0")) {
        const auto elegida = plans::EligeMesaEnPlano(this, plans::LlamadorPlano::Traspaso);
        if (elegida) {
            // The department first: the table code then reads its state there.
            cCodDpto2->setCaption(QString::number(elegida->departamento));
            // If the code is the same as before, QLineEdit emits no textChanged; the department
            // change above has then already refreshed the state. A plan closed without a choice
            // leaves both fields alone.
            cMesa2->setText(elegida->mesa);
        }
        return;
    }
    dialogs::PreguntaNumero(this, cMesa2, QStringLiteral("Mesa"));
}

void frmTrasp::eligeDepartamento()
{
    fKUZ *v = ventas();
    // Without a sales screen both numbers are 0 and the permission check still runs with them.
    const int dpto = v ? v->cCodDpto->caption().trimmed().toInt() : 0;
    const int camarero = v ? v->cCamarero->caption().trimmed().toInt() : 0;
    if (TienePermisoCambioDpto(dpto, camarero)) {
        common::MuestraAviso(QStringLiteral("Opción No Disponible"),
            QStringLiteral("Falta de privilegios"), QStringLiteral("Falso"));
        return;
    }
    auto *picker = Forms::get<dialogs::frmDptos>();
    picker->frm = this;
    // The picker is given the label itself; a change of its caption runs cCodDpto2_Change, which
    // updates the name and the state.
    picker->oControl = cCodDpto2;
    Modal::run(*picker);
}

void frmTrasp::cCodDpto2_Change()
{
    cDepartamento2->setCaption(NombreDepartamentoDestino(cCodDpto2->caption()));
    refrescaEstado();
}

void frmTrasp::refrescaEstado()
{
    // What is shown here is later sent as the destination state the waiter saw, so it must belong
    // to the current department and table pair.
    cEdo2->setCaption(EstadoDestino(cCodDpto2->caption(), cMesa2->text()));
}

void frmTrasp::bAceptar_Click()
{
    fKUZ *v = ventas();
    PeticionTraspasoMesa p;
    // Both ends are taken from the captions, not read afresh, so that TraspasaMesa can tell when a
    // table is no longer in the state on screen.
    p.origen = { cCodDpto->caption().trimmed().toInt(), cMesa->caption(), cEdo->caption() };
    p.destino = { cCodDpto2->caption().trimmed().toInt(), cMesa2->text(), cEdo2->caption() };
    p.camarero = v ? v->cCamarero->caption().trimmed().toInt() : 0;
    // With no sales screen, the origin's department stands in and the waiter stays 0.
    p.dptoVentas = v ? v->cCodDpto->caption().trimmed().toInt() : p.origen.departamento;
    const auto sinMesa = [v] {
        if (v)
            v->dejaMesa();
    };

    // Only a non-empty code is validated here; an empty one goes on to EligeViaTraspaso, which
    // decides what to do with it.
    if (!p.destino.mesa.isEmpty() && !common::CodigoMesaValido(p.destino.mesa))
        return;
    const EleccionTraspaso e = EligeViaTraspaso(p.origen, p.destino);
    // No route means no move: the reason is shown and the dialog stays open, though the sales
    // screen may still have to let go of its table.
    if (e.via == ViaTraspaso::Ninguna) {
        common::MuestraAviso(e.aviso, e.titulo, QStringLiteral("Falso"));
        if (e.dejaSinMesa)
            sinMesa();
        return;
    }
    // Only the normal route asks for confirmation. The answer -1 is the one that lets the move go
    // ahead; any other returns with nothing changed.
    if (e.via == ViaTraspaso::Normal) {
        const QString pregunta = QStringLiteral("¿Está seguro que desea traspasar la Mesa [")
            + p.origen.mesa + QStringLiteral(" - ") + cDepartamento->caption()
            + QStringLiteral("] a la Mesa [") + p.destino.mesa + QStringLiteral(" - ")
            + cDepartamento2->caption() + QStringLiteral("]?");
        if (common::PreguntaMensaje(pregunta, 32, QStringLiteral("Traspaso de mesas")) != -1)
            return;
    }

    // Taken after the question, so the time the waiter spends answering it is not lost from the
    // recorded hour.
    p.hora = Clock::now().time();
    Db &db = terminal::ConexionBD();
    const ResultadoTraspasoMesa r = TraspasaMesa(db, p, e.via);
    // The fresh states replace the captions, and the next press of Aceptar builds its request from
    // them. If cEdo2 becomes "Pendiente", the second attempt carries "Pendiente" and is judged on
    // that.
    if (r.tipo == ResultadoTraspasoMesa::EstadoCambiado) {
        cEdo->setCaption(r.estadoOrigen);
        cEdo2->setCaption(r.estadoDestino);
        common::MuestraAviso(QStringLiteral("Otro terminal ha cambiado la mesa mientras tanto: "
                                            "revise su estado y vuelva a aceptar."),
            kTitulo, QStringLiteral("Falso"));
        return;
    }
    // The result of logging is ignored on purpose: the waiter must get the notice even if the
    // error cannot be recorded.
    if (r.tipo == ResultadoTraspasoMesa::Fallo) {
        (void)data::registraErrorOperacion(db, r.codigoError, r.error, 0, 0);
        common::MuestraAviso(QStringLiteral("No se ha podido traspasar la mesa %1: %2")
                                 .arg(p.origen.mesa, common::TextoFallo(r.error)),
            kTitulo, QStringLiteral("Falso"));
        return;
    }

    if (e.via == ViaTraspaso::PendienteMismoDpto || e.via == ViaTraspaso::PendienteOtroDpto)
        common::MuestraAviso(QStringLiteral("Traspaso Realizado. Se acaba de anular la Mesa de "
                                            "Origen, deberá cerrarla"),
            QStringLiteral("Traspaso de Mesa en proceso..."), QStringLiteral("Falso"));
    // Paper only once the move is stored; it never undoes the move.
    if (e.via != ViaTraspaso::PendienteMismoDpto)
        (void)printing::ImprimeAvisoCambioMesa(p.origen.mesa, p.destino.mesa);
    // Done only after a successful move, and before accept() closes the dialog.
    if (e.dejaSinMesa)
        sinMesa();
    accept();
}

} // namespace kuz::sales
