#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace kuz::sales {

// The free description of the next line. Shown with no set-up; accept writes the typed text
// into the sales screen's cDescLibre, cancel writes the empty text (a description was asked
// for and none given, which is not the same as none asked for).
class frmDesc : public platform::Form
{
    Q_OBJECT
public:
    frmDesc();

    platform::TextField *cDescripción;
    platform::TouchButton *bAlfa; // the touch keyboard over the text box
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    // The touch keyboard edits the text box (also a press on the box).
    void abreTeclado();

    // Cancel, the Escape key and the window's close: the empty description.
    void reject() override;

protected:
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void escribe(const QString &texto);
};

} // namespace kuz::sales
