#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QRadioButton>

#include <array>

namespace kuz::dialogs {

// "Impresora en Puerto Serie": one of COM1 to COM4 for a printer on a serial port. Accept writes
// "Puerto Serie COMn:" into the caption of `oControl`; Cancel writes nothing. A caption that is
// exactly one of the four texts selects its port when the dialog becomes active; any other text
// leaves "Com1:".
class frmSerie : public platform::Form
{
    Q_OBJECT
public:
    frmSerie();

    std::array<QRadioButton *, 4> bSerie {};
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    // The printer text of port index `i` (0 is COM1).
    static QString textoPuerto(int i);

    void aceptar();

protected:
    void onActivate() override;
};

} // namespace kuz::dialogs
