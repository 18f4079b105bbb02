#pragma once

#include "sales/dialogs/frmAtrib.h"

namespace kuz::sales {

// The options of an option that has options of its own: the option's product's page, booked
// press by press as the options dialog books them.
class frmAtribM : public frmAtrib
{
    Q_OBJECT
public:
    frmAtribM();
};

} // namespace kuz::sales
