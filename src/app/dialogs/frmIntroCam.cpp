#include "app/dialogs/frmIntroCam.h"

namespace kuz::app {

frmIntroCam::frmIntroCam() : Form(QStringLiteral("frmIntroCam")) { }

} // namespace kuz::app
