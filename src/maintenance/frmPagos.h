#pragma once

#include "maintenance/MarcoNube.h"
#include "maintenance/VentanaMantenimiento.h"
#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/RecordSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>

#include <array>

#include <functional>

namespace kuz::maintenance {

// The payment methods of one department: listed, created, changed on three tabs and deleted;
// copied into another department, and mapped to a payment type of the cloud PMS.
class frmPagos : public platform::Form
{
    Q_OBJECT
public:
    frmPagos();

    static void muestraModal(platform::Form *llamador);

    // The list side.
    QFrame *cGrid;
    platform::RecordSet *Data1;
    platform::BoundGrid *dbGrid1;
    QGroupBox *fDpto;
    platform::TouchButton *bDpto;
    platform::Label *lDpto, *cCodDpto, *cDpto;
    platform::TouchButton *bArribaM, *bAbajoM;

    // The card.
    QFrame *cFicha;
    platform::Label *cModo;
    QLabel *Picture1;
    QTabWidget *SSTab1;
    // "Parámetros"
    platform::Label *lCod, *lNombre, *lPass, *Label1, *Label2;
    platform::TextField *cCódigo, *cDescripción, *cCódigoFront, *lcopiaImp, *ImpTicket;
    platform::TouchButton *bNum, *bAlfa, *bAlfa2;
    QCheckBox *cTicketE, *cActuFront, *cAbreCajon;
    std::array<QRadioButton *, 5> bTipo {};
    platform::TouchButton *bModelo;
    QCheckBox *bImagen;
    // " Parámetros Front"
    QCheckBox *SiDesvio;
    QGroupBox *FrameFront2;
    platform::Label *Label18, *Label23, *Label24;
    platform::TextField *txtFrontOutput2, *txtFrontInput2, *txtFrontPara2;
    platform::TouchButton *Command10, *Command11, *Command12;
    QCheckBox *cTipoB, *CheckPie, *cPideChequeRegalo, *cAllInclusive;
    // "Enlace PMS"
    platform::TouchButton *Command1;
    platform::TextField *txtCodPagoCloud, *txtNomPagoCloud;
    QCheckBox *SSDesvioHotel;
    QGroupBox *FrameCodHotel;
    platform::TextField *txtCodHotel, *txtIdConcepto;
    QComboBox *cmbHotel, *CmbConceptos;
    QCheckBox *CheckDesvioConcepto;
    MarcoNube *frCLOUD;

    // "Acciones"
    platform::TouchButton *bAlta, *bModificar, *bEliminar, *bCopiar, *bAceptar, *bCancelar,
        *bCerrar;

    // The copy of the department's methods into another one.
    QGroupBox *fPagos;
    platform::Label *cCodDptoIni, *cDptoIni;
    platform::TouchButton *bDptoIni, *bCopiaFP, *Command2;

    VentanaMantenimiento &ficha() { return *m_ficha; }

    void MuestraModo(bool edita);
    void LimpiaFicha();
    void ActualizaBotonModelo();
    void MuestraFormaPago();
    void bArribaM_Click();
    void bAbajoM_Click();
    void bAlta_Click();
    void bModificar_Click();
    void bAceptar_Click();
    void bCancelar_Click();
    void bEliminar_Click();
    void bCerrar_Click();
    void bDpto_Click();
    void bModelo_Click();
    void bImagen_Click();
    void bCopiar_Click();
    void bDptoIni_Click();
    void bCopiaFP_Click();
    void Command1_Click();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    // The card from one method's columns by name; an invalid value is a Null column.
    void muestraFicha(const std::function<QVariant(const char *)> &v);
    void construyeLista();
    void construyeParametros(QWidget *pagina);
    void construyeFront(QWidget *pagina);
    void construyePMS(QWidget *pagina);
    void construyeAcciones();
    void construyeCopia();
    void leeLista();
    void eligeFichero(platform::TextField *destino, const QString &titulo);
    void txtCodHotel_Change();
    void cmbHotel_Click();
    void CmbConceptos_Change();
    void Command6_Toma();
    VentanaMantenimiento *m_ficha = nullptr;
};

} // namespace kuz::maintenance
