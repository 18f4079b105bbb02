/*
 * Keeps a payment from printing one cent off its total: against 10.00, a payment of 9.99 becomes
 * 10.00 and 9.98 stays.
 */
#include "printing/ticket/SumasTicket.h"

namespace kuz::printing::ticket {

using platform::Importe;

Importe alineaCentimo(Importe total, Importe pago)
{
    const Importe centimo = Importe::fromUnits(Importe::kEscala / 100);
    const Importe diferencia = (total - pago).redondea(2);
    if (diferencia == centimo)
        return pago + centimo;
    if (diferencia == -centimo)
        return pago - centimo;
    return pago;
}

} // namespace kuz::printing::ticket
