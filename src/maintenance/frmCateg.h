#pragma once

#include "data/catalogo/Catalogo.h"
#include "maintenance/VentanaMantenimiento.h"
#include "maintenance/frmColores.h"
#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/RecordSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>

#include <array>

namespace kuz::maintenance {

// The families window: the list of Categorias and the family sheet, with its colours, kitchen
// printers, course and production department, and the settings a save pushes onto the
// family's products. With `lRecargaPaneles` set it is the family picker of another window:
// only the list, and OK writes the chosen code into `oControl`.
class frmCateg : public platform::Form, public LlamadorColores
{
    Q_OBJECT
public:
    frmCateg();

    // Shows the window modally over `llamador` (the main window for maintenance).
    static void muestraModal(platform::Form *llamador);

    platform::RecordSet *Data1;
    platform::BoundGrid *dxDBGrid1;
    QFrame *cGrid;
    QFrame *cFicha;
    platform::Label *cModo;
    platform::TouchButton *bArribaM;
    platform::TouchButton *bAbajoM;
    platform::TouchButton *bAlta;
    platform::TouchButton *bModificar;
    platform::TouchButton *bEliminar;
    platform::TouchButton *bCerrar;
    platform::TouchButton *bBuscar;
    platform::TouchButton *bMantenimiento;
    QFrame *pConsulta;
    platform::TouchButton *bAceptar2;
    platform::TouchButton *bCancelar2;

    platform::Label *Label1;
    platform::TextField *cCódigo;
    platform::TouchButton *bNum;
    platform::Label *Label2;
    platform::TextField *cDescripción;
    platform::TouchButton *bAlfa;
    platform::Label *Label3;
    platform::TouchButton *bBoton;
    platform::Label *lBoton;
    platform::TextField *cOrdenCocina;
    platform::TouchButton *bOrdenCocina;
    platform::Label *cCodDpto;
    platform::Label *cDpto;
    platform::TouchButton *bDpto;
    QGroupBox *cImpresora;
    std::array<platform::Label *, 4> txtImp {};
    std::array<platform::TouchButton *, 4> bImp {};

    QCheckBox *Check1;
    QCheckBox *CheckSelecTarifas;
    QCheckBox *cActualizaUnidad;
    QCheckBox *cTipoUnidad;
    QCheckBox *cTipo;
    QComboBox *Combo1;
    QFrame *frPorcentaje;
    platform::TextField *txtPor_Comida;
    platform::TextField *txtPor_Bebida;
    platform::TextField *txtPor_Otros;
    QCheckBox *cNoEnviaConsumos;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    platform::TouchButton *bImp1() const { return bImp[0]; }

    VentanaMantenimiento &ficha() { return *m_ficha; }
    bool modoConsulta() const { return !m_ficha->editando(); }
    static bool esSelector();

    // The keys, as a press runs them.
    void bArribaM_Click();
    void bAbajoM_Click();
    void bAlta_Click();
    void bModificar_Click();
    void bEliminar_Click();
    void bAceptar_Click();
    void bCancelar_Click();
    void bAceptar2_Click();
    void bCancelar2_Click();
    void bCerrar_Click();
    void bBoton_Click();
    void bDpto_Click();
    void bImp_Click(int indice);

    dialogs::ColoresMuestra muestraActual() const override;
    void tomaMuestra(const dialogs::ColoresMuestra &muestra) override;

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void construyeLista();
    void construyeFicha();
    void cargaLista();
    void aplicaDisposicion();
    void habilitaLista();
    void muestraFila();
    void cTipo_Click();
    void cCodDpto_Change();

    VentanaMantenimiento *m_ficha = nullptr;
    bool m_primeraActivacion = false;
};

} // namespace kuz::maintenance
