#pragma once

#include "maintenance/VentanaMantenimiento.h"
#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/RecordSet.h"

#include <QFrame>

namespace kuz::maintenance {

// "Mantenimiento Familia de Platos": the stock families, a code and a description each. The
// code is typed once, when the family is added; no family is ever deleted, since articles and
// movements name it by code.
class frmFamilia : public platform::Form
{
    Q_OBJECT
public:
    frmFamilia();

    static void muestraModal(platform::Form *llamador = nullptr);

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
    platform::TextField *cCódigo;
    platform::TextField *cDescripción;
    platform::TouchButton *bNum;
    platform::TouchButton *bAlfa;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    VentanaMantenimiento &ficha() { return *m_ficha; }

    void bAlta_Click();
    void bModificar_Click();
    void bAceptar_Click();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void cargaLista();
    void muestraFila();

    VentanaMantenimiento *m_ficha = nullptr;
};

} // namespace kuz::maintenance
