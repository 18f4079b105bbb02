#pragma once

#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/RecordSet.h"

#include <QGroupBox>

namespace kuz::maintenance {
class VentanaMantenimiento;
}

namespace kuz::sales {

// "Mantenimiento de SubPaneles": the department's sub-panel rows (each one more page of a
// tab's buttons) in a grid beside their card. While a row is being edited the grid, the
// department and, on a change, the tab code stay put, so the card goes back only to its own row.
class frmSubP : public platform::Form
{
    Q_OBJECT
public:
    frmSubP();

    static void muestraModal(platform::Form *llamador);

    platform::Label *lDpto;
    platform::Label *cCodDpto;
    platform::Label *cDpto;
    platform::TouchButton *bDpto;
    platform::RecordSet *Data1;
    platform::BoundGrid *dxDBGrid1;
    QGroupBox *fAcciones; // "Acciones"
    platform::TouchButton *bEliminar;
    platform::TouchButton *bModificar;
    platform::TouchButton *bAlta;
    platform::TouchButton *bCancelar;
    platform::TouchButton *bCerrar;
    platform::TouchButton *bAceptar;
    QGroupBox *cFicha;
    platform::Label *cModo;
    platform::TextField *cCódigo; // "Código Pestaña:"
    platform::TextField *cCodSub; // "Código:"
    platform::TextField *cDescripción;
    platform::TextField *nOrdenPanel;
    platform::Label *Label5; // "Panel Origen :", hidden with its box
    platform::TextField *nPanelPadre;
    platform::TouchButton *bNum;
    platform::TouchButton *bNum2;
    platform::TouchButton *bAlfa;
    platform::TouchButton *bAlfa2;

    maintenance::VentanaMantenimiento &ficha() { return *m_ficha; }

    void bDpto_Click();
    void bAlta_Click();
    void bModificar_Click();
    void bAceptar_Click();
    void bCancelar_Click();
    void bEliminar_Click();

protected:
    void onLoad() override;

private:
    void cargaLista();
    void muestraFila();
    void llenaFicha();
    int departamento() const;

    maintenance::VentanaMantenimiento *m_ficha = nullptr;
};

} // namespace kuz::sales
