#pragma once

#include "platform/forms/Forms.h"
#include "sales/fKUZ.h"

#include <QWidget>

namespace kuz::sales {

// The sales screen a dialog writes back into: its caller when that is the sales screen, else
// the screen's open default instance (dialogs shown with no set-up); nullptr when neither.
inline fKUZ *pantallaVentas(QWidget *frm)
{
    if (auto *v = qobject_cast<fKUZ *>(frm))
        return v;
    return platform::Forms::loaded<fKUZ>() ? platform::Forms::get<fKUZ>() : nullptr;
}

} // namespace kuz::sales
