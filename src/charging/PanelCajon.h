#pragma once

#include "charging/CajonCashDro.h"
#include "charging/CajonCobro.h"
#include "charging/GanchoCajon.h"
#include "platform/forms/Controls.h"

#include <QGroupBox>
#include <QList>
#include <QMessageBox>
#include <QPointer>

#include <functional>
#include <memory>

class QProgressBar;

namespace kuz::platform {
class Form;
}

namespace kuz::charging {

class ConectorCashlogy;

// The frame `lEstadoCashDro` of a window that waits for a cash machine or a fiscal service:
// state text, progress, operation and the cancel key. Hidden until a wait shows it. The holding
// window places it; while a wait runs, every other control of the window is off.
class PanelCajon : public QGroupBox
{
    Q_OBJECT
public:
    explicit PanelCajon(platform::Form &ventana);

    platform::Label *Label14;
    platform::Label *txtEstado;
    platform::Label *lOperacion;
    QProgressBar *ProgressBar1;
    platform::TouchButton *btnCancel;

    // The cancel key; without it the key cancels the machine's sale in progress, else runs
    // cancelaEspera() and else cancelaOperacion().
    std::function<void()> alCancelar;
    // The panel's message boxes; Modal::msgBox unless a test captures them.
    std::function<int(const QString &texto, const QString &titulo, QMessageBox::Icon icono,
        QMessageBox::StandardButtons botones)>
        mensaje;

    // A cash machine's sale: the panel follows the machine's state.
    void muestraCajon(const CajonCobro &c);

    // The close's machine hooks by the terminal's parameters: the Cashlogy request files,
    // CashDro, or the connector `conector` (none without it). While a machine's sale runs it
    // shows here, the window's other keys are off and the cancel key cancels that sale.
    void ponGanchosCajon(data::GanchosCierre &g, ConectorCashlogy *conector);
    // One such hook over the machine `fabrica` makes.
    data::Gancho ganchoCajon(std::function<std::unique_ptr<CajonCobro>()> fabrica);
    // The machine whose sale the close waits for; nullptr when none.
    CajonCobro *cajonEnCurso() const { return m_cajon; }

    // A document's modification or cancellation waiting for the machine: the panel shows
    // "Conectando con Cajón..." and a bar of `maximo` looks; each look advances it by one, back
    // to 0 when it reaches the maximum.
    void empiezaOperacion(int maximo);
    void miraOperacion();

    // A wait with its title and state text, and the cancel key while `cancela` is set.
    void muestraEspera(
        const QString &titulo, const QString &estado, std::function<void()> cancela = {});
    void terminaEspera();
    bool enEspera() const { return m_enEspera; }
    // The wait's cancel, once; false when no wait is running.
    bool cancelaEspera();

    // Every control of the window but the panel off, or given back.
    void bloqueaVentana(bool bloquea);

    // Asks the machine the terminal drives to stop the operation in progress: with the Cashlogy
    // machine through files only the panel hides; CashDro is asked through its web service.
    void cancelaOperacion();
    void cancelaOperacionCashDro(const ServicioWebCashDro &servicio);

    static const QString kTitulo;

private:
    void btnCancel_Click();
    int muestraMensaje(const QString &texto, QMessageBox::Icon icono);

    bool m_enEspera = false;
    QPointer<CajonCobro> m_cajon;
    std::function<void()> m_cancelaEspera;
    QList<QPointer<QWidget>> m_bloqueados;
};

} // namespace kuz::charging
