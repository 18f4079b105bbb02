#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace kuz::sales {

// The delete dialog over the sales screen's table: "Línea", "Cuenta" or "Cancelar". While it
// shows, the screen's focus and shift timers stand still. Every choice closes it and the
// opener unloads it once its modal loop has let go, so a title changed for one opening is
// "Eliminar" again at the next.
class frmBorra : public platform::Form
{
    Q_OBJECT
public:
    frmBorra();

    static const QString kTitulo;

    platform::TouchButton *bLinea;
    platform::TouchButton *bCuenta;
    platform::TouchButton *bCancelar;

    void elige();
    // The selected line off its table: deleted, cancelled or cancelled in the kitchen.
    void bLinea_Click();
    // The whole account: deleted, or cancelled once billed, after the question.
    void bCuenta_Click();

protected:
    void onActivate() override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace kuz::sales
