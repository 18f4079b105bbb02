#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace kuz::sales {

// The free price of the next line. The booking fills cDescripción with the product's first
// price ("0.00") and shows it; accept writes the typed amount into the sales screen's
// nImporteLibre, cancel writes 0. A text that is no amount is refused and the box stays open.
class frmPrecio : public platform::Form
{
    Q_OBJECT
public:
    frmPrecio();

    platform::TextField *cDescripción; // the price box
    // Keys 0-9 digits, 10 "C" (empties the box), 11 "," (the decimal sign).
    platform::ControlArray<platform::TouchButton> bNum;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    // A key as a finger press would act.
    void pressKey(int index);

    // Cancel, the Escape key and the window's close: the price is 0.
    void reject() override;

protected:
    void onActivate() override;

private:
    void aceptar();
    // The first key after opening replaces the prefilled price instead of adding to it.
    bool m_reemplaza = false;
};

} // namespace kuz::sales
