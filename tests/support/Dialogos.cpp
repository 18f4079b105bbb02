#include "support/Dialogos.h"

#include "app/dialogs/Avisos.h"

#include <QMessageBox>

namespace kuz::test {

QString textoDialogo(QDialog &d)
{
    if (d.objectName() == u"MsgBox")
        return d.windowTitle() + QStringLiteral(": ") + static_cast<QMessageBox &>(d).text();
    if (d.objectName() == u"frmAviso")
        return d.windowTitle() + QStringLiteral(": ")
            + static_cast<app::frmAviso &>(d).cMsg->caption();
    if (d.objectName() == u"frmMsgBox")
        return d.windowTitle() + QStringLiteral(": ")
            + static_cast<app::frmMsgBox &>(d).cMsg->caption();
    return d.objectName();
}

} // namespace kuz::test
