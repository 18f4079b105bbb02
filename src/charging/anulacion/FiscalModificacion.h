#pragma once

#include "charging/anulacion/AnulaSinFiscal.h"
#include "fiscal/ticketbai/CierreTicketBAI.h"
#include "fiscal/verifactu/EnvioVerifactu.h"

#include <optional>
#include <vector>

// What the fiscal links do in the browser's modification of a closed document. TicketBAI signs
// the cancelling document after its reversal and the new ticket after its payments, both
// inside the modification's transaction, chained in turn. Verifactu's two records, the old
// invoice's cancellation and the new one's registration, wait pending in that transaction.
// After the commit: the TicketBAI sends, then the Verifactu cancellation and, once accepted,
// the registration. A document whose first payment is a room charge or an invitation is not
// reported, nor a delivery note.
namespace kuz::charging {

// What the steps leave for after the commit and for the window.
struct FiscalModificacion
{
    fiscal::ticketbai::PasoTicketBAI tbaiAnulacion, tbaiNuevo;
    bool firmadoAnulacion = false, firmadoNuevo = false;
    bool anulaVerifactu = false; // the old invoice's cancellation is pending
    bool registraVerifactu = false; // the new invoice's registration is pending
    QString facturaAnulada; // the old invoice: its series and number
    double factorIva = 0;
    // A divided table's part paid again: what the split kept, which the new invoice declares as
    // the charge did.
    std::optional<data::ParteCobro> parte;
    std::vector<fiscal::verifactu::AvisoVerifactu> avisosVerifactu; // after the commit
};

// The modification `p`'s fiscal steps; `estado` must outlive the modification.
PasosFiscalesModificacion PasosFiscales(const PeticionAnulacion &p, FiscalModificacion &estado);

} // namespace kuz::charging
