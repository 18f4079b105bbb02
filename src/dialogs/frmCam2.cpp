#include "dialogs/frmCam2.h"

#include "terminal/Globals.h"

namespace kuz::app {

frmCam2::frmCam2()
    : SelectorPersonal(QStringLiteral("frmCam2"))
{ }

platform::Result<std::vector<data::PersonaArea>> frmCam2::leePersonal()
{
    auto personas = data::PersonalDelArea(cOrigenLlamada);
    // The statistics area is asked once: the next prompt starts without it.
    if (cOrigenLlamada == QLatin1String("Estadistica"))
        cOrigenLlamada.clear();
    return personas;
}

} // namespace kuz::app
