#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace kuz::sales {

// The free description of the next line. Shown with no set-up; accept writes the typed text
// into the sales screen's cDescLibre, cancel writes the empty text (a description was asked
// for and none given, which is not the same as none asked for); closing the window otherwise
// (its close box, the Escape key) writes nothing. Every opening starts with an empty box.
class frmDesc : public platform::Form
{
    Q_OBJECT
public:
    frmDesc();

    platform::Label *lDesc;
    platform::TextField *cDescripción;
    platform::TouchButton *bTeclado; // the touch keyboard over the text box
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    // The touch keyboard edits the text box (also a press on the box or on its label).
    void abreTeclado();

    void done(int resultado) override;

protected:
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void escribe(const QString &texto);
};

} // namespace kuz::sales
