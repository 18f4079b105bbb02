#include "maintenance/frmVeriDet.h"

#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"

namespace kuz::maintenance {

using namespace platform;

frmVeriDet::frmVeriDet()
    : Form(QStringLiteral("frmVeriDet"))
{
    setWindowTitle(QStringLiteral("Detalle Respuesta"));
    setSizeTwips(12900, 9930);
}

void frmVeriDet::muestraModal(Form *frm, const QString &factura, qint32 departamento)
{
    auto *ventana = Forms::get<frmVeriDet>();
    ventana->frm = frm;
    ventana->oFactura = factura;
    ventana->oDpto = departamento;
    Modal::run(*ventana);
    Forms::unload<frmVeriDet>();
}

} // namespace kuz::maintenance
