#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace kuz::sales {

// The free price of the next line. The booking fills cDescripción with the product's first
// price ("0.00") and shows it; a press on the box, its label or the keypad key types the price
// on the numeric keypad. Accept writes the typed amount into the sales screen's nImporteLibre
// (an empty box is 0, no price); cancel and the close box write 0. A text that is no amount is
// refused with a notice, nothing is written and the box stays open.
class frmPrecio : public platform::Form
{
    Q_OBJECT
public:
    frmPrecio();

    platform::Label *lDesc;
    platform::TextField *cDescripción; // the price box
    platform::TouchButton *bTeclado;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    // The numeric keypad types into the price box.
    void abreTeclado();

    // Cancel, the Escape key and the window's close: the price is 0.
    void reject() override;

protected:
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void aceptar();
};

} // namespace kuz::sales
