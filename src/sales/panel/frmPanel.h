#pragma once

#include "maintenance/frmColores.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QSqlRecord>

#include <functional>

namespace kuz::maintenance {
class VentanaMantenimiento;
}

namespace kuz::sales {

// What the panel maintenance window shows of its selected panel, as it shows it: the editor
// pre-fills a change from it and saves into its department.
struct PanelSeleccionado
{
    QString departamento; // cCodDpto
    QString codigo; // cCódigo
    QString descripcion; // cDesc
    QString orden; // cOrdenPanel
    int fondo = 15; // bMuestra's palette number
    int texto = 0; // lMuestra's
    bool subPanel = false; // sSubPanel down
    QString padre = QStringLiteral("0"); // nSubPanel
};

// "Panel": creates a panel or sub-panel of the maintenance window's department, or changes its
// selected panel ("Modificar Panel" in cModo), and saves it in one transaction. After a save
// the opener's list is read again and moved to the saved panel (`panelGuardado`).
class frmPanel : public platform::Form, public maintenance::LlamadorColores
{
    Q_OBJECT
public:
    frmPanel();

    static constexpr const char *kNuevo = "Nuevo Panel";
    static constexpr const char *kModificar = "Modificar Panel";

    // Opens a fresh editor over `llamador` in mode `modo`; true when it saved.
    static bool muestraModal(platform::Form *llamador, const QString &modo,
        const PanelSeleccionado &seleccion, const std::function<void(int codigo)> &panelGuardado);

    PanelSeleccionado seleccion;
    std::function<void(int codigo)> panelGuardado;

    QGroupBox *cFicha;
    platform::Label *cModo;
    platform::Label *Label1; // "Código:"
    platform::TextField *cCódigo;
    platform::TouchButton *bNum;
    platform::Label *Label2; // "Descripción:"
    platform::TextField *cDescripción;
    platform::TouchButton *bAlfa;
    platform::Label *Label4; // "Orden:"
    platform::TextField *nOrdenPanel;
    platform::TouchButton *bNum2;
    QCheckBox *EsGrupo; // "Es SubPanel:"
    platform::Label *Label5; // "Del Panel :"
    platform::TextField *nPanelPadre;
    platform::Label *Label3; // "Modelo:"
    platform::TouchButton *bBoton; // the sample; its tag the background number
    platform::Label *lBoton; // "ESTO ES UNA PRUEBA"; its tag the text number
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    bool modificando() const;
    void bAceptar_Click();

    dialogs::ColoresMuestra muestraActual() const override;
    void tomaMuestra(const dialogs::ColoresMuestra &muestra) override;

protected:
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void codigo_Click();
    bool m_primeraVez = true;
    // A change: the panel's row as the card was filled from it, and its guard.
    QSqlRecord m_fila;
    maintenance::VentanaMantenimiento *m_guarda = nullptr;
    std::function<void(QWidget *)> m_numerico;
    std::function<void()> m_teclado;
};

} // namespace kuz::sales
