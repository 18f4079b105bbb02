#pragma once

#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/RecordSet.h"

#include <QFrame>
#include <QGroupBox>

namespace kuz::maintenance {

class VentanaMantenimiento;

// "Mantenimiento Tarjetas Camarero": the cards of the waiter the staff window shows, in the
// department it shows. The caller (`frm`) is the staff window: its code box cCódigo and its
// department label cCodDpto are read at load and at every save.
class frmMTarj : public platform::Form
{
    Q_OBJECT
public:
    frmMTarj();

    platform::RecordSet *Data1;
    QFrame *cGrid;
    platform::BoundGrid *dxDBGrid1;
    platform::TouchButton *bArribaM;
    platform::TouchButton *bAbajoM;
    platform::TouchButton *bAlta;
    platform::TouchButton *bModificar;
    platform::TouchButton *bEliminar;
    platform::TouchButton *bCerrar;
    QFrame *cFicha;
    platform::Label *cModo;
    platform::Label *Label1;
    platform::TextField *txtNTarjeta;
    platform::TouchButton *bNum;
    QGroupBox *Frame1; // "Acciones"
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    VentanaMantenimiento &ficha() { return *m_ficha; }

    void bAlta_Click();
    void bModificar_Click();
    void bAceptar_Click();
    void bCancelar_Click();
    void bEliminar_Click();

    // Registers the window by name, for the staff window.
    static void registra();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    // The staff window's waiter and department, as it shows them now.
    int camarero() const;
    int departamento() const;
    void consulta();
    void muestraFila();

    VentanaMantenimiento *m_ficha;
};

} // namespace kuz::maintenance
