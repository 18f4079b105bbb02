#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QListWidget>

namespace kuz::dialogs {

// The printer picker of the closings: "<< Por Pantalla >>", "<< Excel >>" and every printer
// the terminal knows (its [Impresoras] names and the CUPS queues) as "name;port". OK writes
// the entry into the caption of `oControl` and whether it is the default printer into the
// check box `oControl2`; choosing a printer also makes it the run's default. Cancel writes
// nothing. The caller unloads it after it closes.
class frmPrint : public platform::Form
{
    Q_OBJECT
public:
    frmPrint();

    platform::ListBox *lstImpresoras;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    void aceptar();

protected:
    void onLoad() override;
};

} // namespace kuz::dialogs
