#pragma once

#include "platform/forms/Form.h"

namespace kuz::maintenance {

// "Configuración Veri*factu": the installation's registration with the Verifactu middleware
// and the upload of the property's signing certificate.
class frmVeriConf : public platform::Form
{
    Q_OBJECT
public:
    frmVeriConf();

    // Shows the default instance modally over `frm` and unloads it when it closes.
    static void muestraModal(platform::Form *frm);
};

} // namespace kuz::maintenance
