#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QGroupBox>

namespace kuz::sales {

// The reason of an invitation or a cancellation. The caller sets frm and oControl (the control
// that receives the reason), shows it modally and reads the control afterwards: accepting writes
// the text into the target's caption (a label) or text (a box); the close box writes nothing.
class frmMotivo : public platform::Form
{
    Q_OBJECT
public:
    frmMotivo();

    QGroupBox *Frame1;
    platform::TextField *txtMotivo;
    platform::TouchButton *bAlfaMotivo;
    platform::TouchButton *Command2; // accept
    platform::TouchButton *Command1; // no action of its own

    void Command2_Click();

protected:
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void abreTeclado();
};

} // namespace kuz::sales
