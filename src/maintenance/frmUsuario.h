#pragma once

#include "maintenance/VentanaMantenimiento.h"
#include "maintenance/frmCPass.h"
#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/RecordSet.h"

#include <QFrame>
#include <QGroupBox>

namespace kuz::maintenance {

// "Mantenimiento Usuarios Control Presencial": the users of the attendance clock, with their
// name, password and cost per hour. A password is never shown: a user with one shows "****"
// and keeps it until the change dialog sets another.
class frmUsuario : public platform::Form
{
    Q_OBJECT
public:
    frmUsuario();

    static void muestraModal(platform::Form *llamador);

    QFrame *cGrid;
    platform::RecordSet *Data1;
    platform::BoundGrid *DBGrid1;
    platform::TouchButton *bArribaM, *bAbajoM, *bAlta, *bEliminar, *bModificar, *bCerrar;

    QFrame *cFicha;
    platform::Label *cModo;
    platform::Label *lCod, *lNombre, *lPass;
    platform::TextField *cCódigo, *cDescripción, *cPass;
    platform::TouchButton *bNum, *bAlfa, *bPassword;
    QGroupBox *Frame2;
    platform::Label *lCoste;
    platform::TextField *cCosteHora;
    platform::TouchButton *bNumCoste;
    platform::TouchButton *bAceptar, *bCancelar;

    VentanaMantenimiento &ficha() { return *m_ficha; }
    const ClaveEnEdicion &clave() const { return m_clave; }

    void LimpiaFicha();
    void MuestraUsuario();
    void bAlta_Click();
    void bModificar_Click();
    void bAceptar_Click();
    void bCancelar_Click();
    void bEliminar_Click();
    void bPassword_Click();

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void construyeLista();
    void construyeFicha();
    void relee();

    VentanaMantenimiento *m_ficha = nullptr;
    ClaveEnEdicion m_clave;
};

} // namespace kuz::maintenance
