#include "sales/dialogs/frmAtribM.h"

namespace kuz::sales {

frmAtribM::frmAtribM()
    : frmAtrib(QStringLiteral("frmAtribM"))
{ }

} // namespace kuz::sales
