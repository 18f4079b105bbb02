#include "maintenance/frmVeriConf.h"

#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"

namespace kuz::maintenance {

using namespace platform;

frmVeriConf::frmVeriConf()
    : Form(QStringLiteral("frmVeriConf"))
{
    setWindowTitle(QStringLiteral("Configuración Veri*factu"));
    setSizeTwips(9600, 7200);
}

void frmVeriConf::muestraModal(Form *frm)
{
    auto *ventana = Forms::get<frmVeriConf>();
    ventana->frm = frm;
    Modal::run(*ventana);
    Forms::unload<frmVeriConf>();
}

} // namespace kuz::maintenance
