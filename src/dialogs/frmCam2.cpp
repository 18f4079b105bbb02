#include "dialogs/frmCam2.h"

#include "terminal/Globals.h"

namespace kuz::dialogs {

frmCam2::frmCam2()
    : SelectorPersonal(QStringLiteral("frmCam2"))
{ }

platform::Result<std::vector<data::PersonaArea>> frmCam2::leePersonal()
{
    // Only the permission prompt filters by area; the staff window and the closing listing
    // pick among everyone (the closing asks the right afterwards).
    if (!frm || frm->objectName() != QLatin1String("frmPwd"))
        return data::TodoElPersonal();
    auto personas = data::PersonalDelArea(terminal::cOrigenLlamada);
    // The statistics area is asked once: the next prompt starts without it.
    if (terminal::cOrigenLlamada == QLatin1String("Estadistica"))
        terminal::cOrigenLlamada.clear();
    return personas;
}

} // namespace kuz::dialogs
