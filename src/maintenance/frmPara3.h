#pragma once

#include "maintenance/VentanaMantenimiento.h"
#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/RecordSet.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QListWidget>

#include <array>

namespace kuz::maintenance {

// "Parámetros Configuración Promociones Menus": per department the promotion weekdays and the
// time band B that decide a company sale; the installed printers and the default one; and the
// kitchen-management sales file for a range of dates, written and uploaded by hand.
class frmPara3 : public platform::Form
{
    Q_OBJECT
public:
    frmPara3();

    static void muestraModal(platform::Form *llamador);
    // What "mostrar impresoras" tells: every printer's device name, driver and port.
    static QString textoImpresoras();

    platform::RecordSet *Data1;
    platform::BoundGrid *dxDBGrid2;
    platform::Label *lIni, *lFin;
    platform::TextField *txtIniFranja, *txtFinFranja;
    QGroupBox *fDias;
    std::array<QCheckBox *, 7> dias {};
    QGroupBox *fAcciones;
    platform::TouchButton *bAlta, *bModificar, *bEliminar, *bCerrar, *bAceptar, *bCancelar;

    QGroupBox *fImpresoras;
    platform::TextField *Text1;
    QListWidget *List1;
    platform::TouchButton *Command1, *Command2;

    QGroupBox *fTraspaso;
    platform::Label *lRuta;
    platform::TextField *txtRutaTspoonlab;
    platform::TouchButton *Command32;
    platform::Label *lDpto, *cCodDptoTrasp, *cDptoTrasp;
    platform::TouchButton *bDptoTrasp;
    QDateEdit *cFechaIni, *cFechaFin;
    QCheckBox *SSEnvioSFTP;
    platform::TouchButton *Command33;

    bool lAlta = false;
    bool lModificacion = false;

    void MuestraDepartamento();
    void CambiaModo(bool edita);
    void bAlta_Click();
    void bModificar_Click();
    void bAceptar_Click();
    void bCancelar_Click();
    void Command1_Click();
    void Command2_Click();
    void Command32_Click();
    void Command33_Click();
    void bDptoTrasp_Click();

protected:
    void onLoad() override;

private:
    void construyeCalendario();
    void construyeImpresoras();
    void construyeTraspaso();
    void relee();
    // The guard of a change of the department's band against another terminal's.
    VentanaMantenimiento *m_ficha = nullptr;
};

} // namespace kuz::maintenance
