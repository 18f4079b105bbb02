/*
 * Fills the older bill's discount, tips marks and, with `pantalla`, its shift and total from the
 * loaded frmCob2 dialog.
 */
#include "charging/CobroPreticketAntiguo.h"

#include "charging/frmCob2.h"
#include "platform/forms/Forms.h"

#include <QRadioButton>

namespace kuz::charging {

void ValoresCobroAntiguo(printing::bill::PreticketAntiguo &p, bool pantalla)
{
    // The defaults go in first, because the early return below leaves them as the answer when no
    // frmCob2 is found.
    p.cDto = QStringLiteral("0");
    p.lTips = {};
    auto *cobro = dynamic_cast<frmCob2 *>(platform::Forms::byName(QStringLiteral("frmCob2")));
    if (!cobro)
        return;
    if (cobro->cDto && !cobro->cDto->caption().trimmed().isEmpty())
        p.cDto = cobro->cDto->caption();
    for (int i = 0; i < int(p.lTips.size()); ++i)
        if (QRadioButton *marca = cobro->lTips(i))
            p.lTips[size_t(i)] = marca->isChecked();
    if (pantalla) {
        p.cTurno = cobro->contexto.turno;
        p.venta.total = cobro->contexto.totalVenta;
    }
}

} // namespace kuz::charging
