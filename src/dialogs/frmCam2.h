#pragma once

#include "dialogs/SelectorPersonal.h"

namespace kuz::dialogs {

// The staff picker: for the permission prompt (frmPwd) the staff whom the area in
// cOrigenLlamada admits, for any other caller every member. A person with a password types it
// on the keypad; on a right choice the staff code goes into the caller's control.
class frmCam2 : public SelectorPersonal
{
    Q_OBJECT
public:
    frmCam2();

protected:
    platform::Result<std::vector<data::PersonaArea>> leePersonal() override;
};

} // namespace kuz::dialogs
