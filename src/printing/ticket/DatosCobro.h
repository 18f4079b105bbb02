#pragma once

#include "platform/core/Importe.h"

#include <QString>

// What the charge that just closed the document shows, for the ticket layouts that print it. A
// reprint has no charge: every value stays at its zero.
namespace kuz::printing::ticket {

struct DatosCobro
{
    platform::Importe lComida; // food percentage of the club discount chosen for the charge
    platform::Importe lBebida; // drink percentage
    platform::Importe lTotal; // the charge's total
    QString lblRecibido = QStringLiteral("0"); // the amount received, as typed
    QString lblCambio = QStringLiteral("0"); // the change, as shown
    platform::Importe tips; // the charge's tips (cTips)
    QString cDonativo; // the donation, as typed; empty outside a charge
};

} // namespace kuz::printing::ticket
