#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace kuz::dialogs {

// Asks, just before a document prints, whether it goes out as for a page printer or as for a
// receipt printer; either way the printer is the department's second printer, written into
// the caller's `oControl`. The caller creates it for the call and shows it through
// Modal::run; it can only be left through its two buttons.
class frmPrintOption : public platform::Form
{
    Q_OBJECT
public:
    frmPrintOption();

    platform::TouchButton *btnPantalla; // "Impresora Tickets"
    platform::TouchButton *btnImpresora; // "Impresora Matricial/Laser"
    platform::TextField *txtImpSelec; // hidden, not used by the dialog

    void reject() override; // Esc does not close it

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void escribeImpresora();
    void elige(bool laser);
};

} // namespace kuz::dialogs
