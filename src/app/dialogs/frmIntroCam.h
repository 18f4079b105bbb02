#pragma once

#include "platform/forms/Form.h"

namespace kuz::app {

// The staff picker of the sales screen: the staff of the screen's department. A person with
// a password types it; a right choice writes the code into the caller's control (cCamarero)
// and the name into the screen's cCamareroNombre. Unloads itself when it closes.
class frmIntroCam : public platform::Form
{
    Q_OBJECT
public:
    frmIntroCam();
};

} // namespace kuz::app
