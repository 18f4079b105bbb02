/*
 * Shows a wait over the window's controls and turns the cancel key into the right kind of cancel.
 * Two sorts of wait share the same labels, bar and key: a cash machine's sale, whose hook keeps
 * m_cajon pointing at the running machine, and a plain wait opened by muestraEspera and closed by
 * terminaEspera. Both switch the window's other controls off through bloqueaVentana, which
 * remembers in m_bloqueados what it has to give back. Because the widgets are shared, each way of
 * showing the panel sets title, bar and key again.
 */
#include "charging/PanelCajon.h"

#include "charging/CajonCashDro.h"
#include "charging/CajonCashlogy.h"
#include "charging/ConectorCashlogy.h"
#include "platform/forms/Form.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QProgressBar>

#include <utility>

namespace kuz::charging {

using namespace platform;

const QString PanelCajon::kTitulo = QStringLiteral("Pantalla estado Cobro CashDro");

// The window is the panel's Qt parent: bloqueaVentana finds the controls to switch off among that
// parent's direct children.
PanelCajon::PanelCajon(Form &ventana)
    : QGroupBox(kTitulo, &ventana)
{
    // The style sheet below selects by this object name; changing only one of the two loses the
    // background and border.
    setObjectName(QStringLiteral("lEstadoCashDro"));
    // It stands over the window's keys: opaque and framed, so nothing shows through.
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral(
        "QGroupBox#lEstadoCashDro { background-color: palette(window); border: 2px solid "
        "palette(dark); margin-top: 0px; padding-top: 14px; } QGroupBox#lEstadoCashDro::title { "
        "subcontrol-origin: "
        "margin; left: 8px; padding: 0 4px; background-color: palette(window); }"));
    Label14 = new Label(QStringLiteral("Label14"), this);
    Label14->setCaption(QStringLiteral("Estado Operación: "));
    ventana.placeTwips(Label14, 240, 420, 2040, 420);
    txtEstado = new Label(QStringLiteral("txtEstado"), this);
    ventana.placeTwips(txtEstado, 2340, 420, 3840, 420);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ventana.placeTwips(ProgressBar1, 240, 960, 5940, 360);
    lOperacion = new Label(QStringLiteral("lOperacion"), this);
    ventana.placeTwips(lOperacion, 240, 1560, 1620, 420);
    btnCancel
        = new TouchButton(QStringLiteral("btnCancel"), QStringLiteral("Cancelar Operación"), this);
    ventana.placeTwips(btnCancel, 1920, 1500, 2520, 600);
    hide();
    mensaje = [](const QString &t, const QString &titulo, QMessageBox::Icon i,
                  QMessageBox::StandardButtons b) { return Modal::msgBox(t, titulo, i, b); };
    connect(btnCancel, &TouchButton::activated, this, &PanelCajon::btnCancel_Click);
}

void PanelCajon::muestraCajon(const CajonCobro &c)
{
    setTitle(kTitulo);
    btnCancel->setEnabled(true);
    txtEstado->setCaption(c.estado);
    ProgressBar1->setMaximum(c.maximo);
    // QProgressBar ignores a value outside its range, so progress past the end is clamped: 45 of
    // 30 draws a full bar instead of leaving the old value.
    ProgressBar1->setValue(std::min(c.progreso, c.maximo));
    if (c.visible) {
        show();
        raise();
    } else {
        hide();
    }
}

data::Gancho PanelCajon::ganchoCajon(std::function<std::unique_ptr<CajonCobro>()> fabrica)
{
    return GanchoCajon(
        [this, fabrica] {
            std::unique_ptr<CajonCobro> cajon = fabrica();
            cajon->mensaje = mensaje;
            // The callback is stored in the machine it points to, so the raw pointer cannot
            // outlive its target. The panel must outlive the machine.
            cajon->alCambiar = [this, k = cajon.get()] { muestraCajon(*k); };
            return cajon;
        },
        [this](CajonCobro *c) {
            // Null means the sale is over. The machine's last state is drawn before the pointer is
            // replaced, so the panel hides if that state is not visible; a machine already
            // destroyed reads as null here and is skipped.
            if (!c && m_cajon)
                muestraCajon(*m_cajon);
            m_cajon = c;
            // The wait runs the event loop: no second accept, no new tender meanwhile.
            bloqueaVentana(c);
        });
}

// At most one hook is set, by the first parameter that is on: with both Cashlogy files and CashDro
// active, only the Cashlogy hook is filled.
void PanelCajon::ponGanchosCajon(data::GanchosCierre &g, ConectorCashlogy *conector)
{
    if (terminal::Param.lActivaCajonCashlogy != 0) {
        g.cajonCashlogy = ganchoCajon([] {
            return std::make_unique<CajonCashlogy>(
                terminal::cRutaPeticionCashlogy, terminal::cRutaGuardadoCashlogy);
        });
    } else if (terminal::Param.lActivaCajonCashDro != 0) {
        // The service's parameters and the test switch are read when the machine is made, not when
        // the hook is set.
        g.cajonCashDro = ganchoCajon([] {
            auto c = std::make_unique<CajonCashDro>(ServicioWebCashDro::deParametros());
            c->modoPrueba = terminal::activo(terminal::Param.lTest);
            return c;
        });
    } else if (terminal::Param.lActivaCajonCashlogySocket != 0 && conector) {
        // The hook keeps only the pointer, so the connector has to live as long as the hook may be
        // used.
        g.cajonSocket
            = ganchoCajon([conector] { return std::make_unique<CajonCashlogySocket>(*conector); });
    }
}

void PanelCajon::empiezaOperacion(int maximo)
{
    setTitle(kTitulo);
    txtEstado->setCaption(QStringLiteral("Conectando con Cajón..."));
    ProgressBar1->setRange(0, maximo);
    ProgressBar1->setValue(0);
    btnCancel->setEnabled(true);
    show();
    raise();
}

void PanelCajon::miraOperacion()
{
    // With a maximum of 3 the bar runs 0, 1, 2, 0: the full bar is never drawn.
    const int v = ProgressBar1->value() + 1;
    ProgressBar1->setValue(v >= ProgressBar1->maximum() ? 0 : v);
}

void PanelCajon::muestraEspera(
    const QString &titulo, const QString &estado, std::function<void()> cancela)
{
    // A call during a wait replaces the title, text and cancel action, while the window is locked
    // only the first time.
    m_cancelaEspera = std::move(cancela);
    setTitle(titulo);
    txtEstado->setCaption(estado);
    // No measure of how long a service takes: the bar only shows the wait is alive.
    ProgressBar1->setRange(0, 0);
    btnCancel->setEnabled(bool(m_cancelaEspera));
    if (!m_enEspera) {
        m_enEspera = true;
        bloqueaVentana(true);
    }
    show();
    raise();
    // Draws at once, so the text is seen even if the caller then works without returning to the
    // event loop.
    repaint();
}

void PanelCajon::terminaEspera()
{
    // Without a wait nothing is touched, so a second call does no harm and a machine's sale keeps
    // its lock.
    if (!m_enEspera)
        return;
    m_enEspera = false;
    m_cancelaEspera = nullptr;
    hide();
    setTitle(kTitulo);
    ProgressBar1->setRange(0, 100);
    btnCancel->setEnabled(true);
    bloqueaVentana(false);
}

bool PanelCajon::cancelaEspera()
{
    // The action is moved out before it runs: a second press finds none, and the function stays
    // alive even if it calls terminaEspera, which clears the member. The answer is still true
    // then, so btnCancel_Click does not go on to cancelaOperacion.
    if (!m_enEspera)
        return false;
    // Once: the wait ends through its own path, which rolls back and says so.
    if (auto cancela = std::exchange(m_cancelaEspera, nullptr)) {
        btnCancel->setEnabled(false);
        txtEstado->setCaption(QStringLiteral("Cancelando..."));
        cancela();
    }
    return true;
}

void PanelCajon::bloqueaVentana(bool bloquea)
{
    if (!bloquea) {
        for (const QPointer<QWidget> &w : std::exchange(m_bloqueados, {}))
            if (w)
                w->setEnabled(true);
        return;
    }
    // Locks do not nest: a second one is ignored while controls are held, and a single release
    // gives them all back.
    if (!m_bloqueados.isEmpty() || !parentWidget())
        return;
    // A key pressed meanwhile would write inside the wait's transaction or change what the
    // wait has already taken.
    for (QWidget *w :
        parentWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w != this && w->isEnabled()) {
            // Only controls that were enabled are noted, so one that was already off stays off
            // after the release.
            m_bloqueados << w;
            w->setEnabled(false);
        }
}

void PanelCajon::btnCancel_Click()
{
    if (alCancelar)
        return alCancelar();
    if (m_cajon)
        return m_cajon->cancela();
    if (cancelaEspera())
        return;
    cancelaOperacion();
}

void PanelCajon::cancelaOperacion()
{
    if (terminal::Param.lActivaCajonCashlogy != 0) {
        hide();
        return;
    }
    cancelaOperacionCashDro(ServicioWebCashDro::deParametros());
}

void PanelCajon::cancelaOperacionCashDro(const ServicioWebCashDro &servicio)
{
    // Any result other than these two leaves the panel as it stands.
    const CancelacionCashDro r = CancelaOperacionCashDro(
        servicio, [this](const QString &t, QMessageBox::Icon i) { muestraMensaje(t, i); });
    if (r == CancelacionCashDro::Cancelada)
        hide();
    else if (r == CancelacionCashDro::SinRespuesta)
        muestraMensaje(QStringLiteral("Se ha producido un error al Cancelar la Operacion"),
            QMessageBox::Critical);
}

int PanelCajon::muestraMensaje(const QString &texto, QMessageBox::Icon icono)
{
    // With no message function set, nothing is shown and the answer counts as Ok.
    return mensaje ? mensaje(texto, kTituloCashDro, icono, QMessageBox::Ok) : int(QMessageBox::Ok);
}

} // namespace kuz::charging
