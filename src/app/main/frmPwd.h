#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QFrame>

namespace kuz::app {

// The permission prompt: the staff picker lists whom the area in cOrigenLlamada admits; a
// right pick grants access (lPermisoConcedido) and closes the prompt, closing it refuses.
class frmPwd : public platform::Form
{
    Q_OBJECT
public:
    frmPwd();

    QFrame *fControl;
    platform::Label *Label6;
    platform::Label *cCamarero; // the chosen staff member's code
    platform::TouchButton *bCamarero;
    platform::TouchButton *bCerrar2;

    // The pick: the staff picker, then access granted when it wrote a code.
    void elige();
    void cierra();

protected:
    void onLoad() override;
};

// The menu's gate: asks the prompt for `area` (nullptr leaves cOrigenLlamada as it was) with
// `llamador` as its caller. Gives lPermisoConcedido; when granted, `quien` (if given) takes the
// code of the staff member who passed, so that the window opened need not ask for them again.
bool PidePermiso(const char *area, QWidget *llamador, QString *quien = nullptr);

} // namespace kuz::app
