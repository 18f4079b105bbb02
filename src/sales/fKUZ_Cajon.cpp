// The sales screen's cash-machine frame: the state of a machine's sale run by a charge of this
// screen, and the cancel key.
#include "sales/fKUZ.h"

#include "charging/CajonCobro.h"
#include "charging/ConectorCashlogy.h"
#include "charging/PanelCajon.h"
#include "terminal/TerminalParams.h"

namespace kuz::sales {

void fKUZ::creaPanelCajon()
{
    lEstadoCashDro = new charging::PanelCajon(*this);
    // Centred over the lines and the product keys of the design size.
    placeTwips(lEstadoCashDro, 1620, 2400, 6360, 2280);
    btnCancel = lEstadoCashDro->btnCancel;
    lEstadoCashDro->alCancelar = [this] { btnCancel_Click(); };
}

void fKUZ::btnCancel_Click()
{
    // A sale in progress ends cancelled through the machine: the close rolls back and the
    // table stays open.
    if (charging::CajonCobro *c = lEstadoCashDro->cajonEnCurso()) {
        c->cancela();
        return;
    }
    if (m_cobroEfectivoCajon) {
        m_cobroEfectivoCajon->cancela();
        return;
    }
    if (terminal::Param.lActivaCajonCashlogy != 0)
        lEstadoCashDro->hide();
    if (terminal::Param.lActivaCajonCashlogySocket != 0
        && Winsock1->state() == QAbstractSocket::ConnectedState) {
        Winsock1->write("#E#");
        Winsock1->flush();
    }
}

void fKUZ::ponGanchosCajon(data::GanchosCierre &g)
{
    lEstadoCashDro->ponGanchosCajon(g, conectorCashlogy);
}

} // namespace kuz::sales
