#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace kuz::maintenance {

// The parameters dialog: editor of the configuration row and of the terminal parameters.
// For now it holds its department header and its closing key; the editors grow on it.
class frmPara2 : public platform::Form
{
    Q_OBJECT
public:
    frmPara2();

    platform::Label *cCodDpto; // department of the header
    platform::Label *cDpto; // its name, "Todos" until one is chosen
    platform::Label *cCodDpto2; // second department ...
    platform::Label *cNomDpto2; // ... and its name
    platform::Label *cCodDpto1; // third department ...
    platform::Label *cNomDpto; // ... and its name
    platform::TouchButton *bAceptar;

    // Shows the default instance modally and unloads it when it closes.
    static void muestraModal();
};

} // namespace kuz::maintenance
