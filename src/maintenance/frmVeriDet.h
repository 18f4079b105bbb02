#pragma once

#include "platform/forms/Form.h"

#include <QString>

class QGroupBox;
class QPlainTextEdit;

namespace kuz::maintenance {

// The middleware's reply with the agency's XML inside its "response" member laid out on lines
// of their own, the rest laid out as JSON; any other reply as JSON alone.
QString RespuestaMiddlewareLegible(const QString &respuesta);

// "Detalle Respuesta": what one Verifactu submission sent and what came back.
class frmVeriDet : public platform::Form
{
    Q_OBJECT
public:
    frmVeriDet();

    QString oFactura;
    qint32 oDpto = 0;

    QGroupBox *Frame1; // "Enviado al Middleware"
    QGroupBox *Frame2; // "Respuesta del Middleware"
    QGroupBox *Frame3; // "Respuesta de la AEAT"
    QPlainTextEdit *txtEnviado;
    QPlainTextEdit *txtRespuesta;
    QPlainTextEdit *txtRespuestaAEAT;

    // Fills the boxes from the record of oFactura and oDpto.
    void muestraRegistro();

    // Shows the submission (`factura`, `departamento`) modally over `frm`, then unloads it.
    static void muestraModal(platform::Form *frm, const QString &factura, qint32 departamento);

protected:
    void onActivate() override;
};

} // namespace kuz::maintenance
