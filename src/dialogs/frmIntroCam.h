#pragma once

#include "dialogs/SelectorPersonal.h"

namespace kuz::app {

// The staff picker of the sales screen: the staff of the screen's department. A person with
// a password types it; a right choice writes the code into the caller's control (cCamarero)
// and the name into the caller's cCamareroNombre. Unloads itself when it closes.
class frmIntroCam : public SelectorPersonal
{
    Q_OBJECT
public:
    frmIntroCam();

protected:
    void onActivate() override;
    platform::Result<std::vector<data::PersonaArea>> leePersonal() override;
    void escribe(const data::PersonaArea &persona) override;
    // Closes and forgets this opening: the next one reads the list again.
    void cierra() override;
};

} // namespace kuz::app
