#pragma once

#include "platform/forms/Form.h"

#include <QString>

namespace kuz::maintenance {

// "Detalle Respuesta": what one Verifactu submission sent and what came back.
class frmVeriDet : public platform::Form
{
    Q_OBJECT
public:
    frmVeriDet();

    QString oFactura;
    qint32 oDpto = 0;

    // Shows the submission (`factura`, `departamento`) modally over `frm`, then unloads it.
    static void muestraModal(platform::Form *frm, const QString &factura, qint32 departamento);
};

} // namespace kuz::maintenance
