/*
 * Gives each bill layout the routine name that a notice shows for it. It is a plain lookup without
 * state.
 */
#include "printing/bill/MaquetaCuenta.h"

namespace kuz::printing::bill {

QString nombreMaquetaCuenta(MaquetaCuenta m)
{
    // There is no default branch, so a compiler that checks enum switches can point out a layout
    // added without its name.
    switch (m) {
    case MaquetaCuenta::PreticketAntiguo:
        return QStringLiteral("ImprimePreticketAntiguo");
    case MaquetaCuenta::PreTicket:
        return QStringLiteral("ImprimePreTicket");
    case MaquetaCuenta::SoloPagoMicros:
        return QStringLiteral("ImprimeTicketSoloPagoMicros");
    case MaquetaCuenta::SoloPago:
        return QStringLiteral("ImprimeTicketSoloPago");
    case MaquetaCuenta::LaserCundro:
        return QStringLiteral("ImprimePreticketLaserCundro");
    case MaquetaCuenta::LaserVoskel:
        return QStringLiteral("ImprimePreticketLaserVoskel");
    case MaquetaCuenta::Laser:
        return QStringLiteral("ImprimePreticketLaser");
    case MaquetaCuenta::PrefacturaLaser:
        return QStringLiteral("ImprimePrefacturaLaser");
    case MaquetaCuenta::ComidaBebida:
        return QStringLiteral("ImprimePreticketComidaBebida");
    case MaquetaCuenta::Servicio:
        return QStringLiteral("ImprimePreticketServicio");
    case MaquetaCuenta::PreTicketNuevo:
        return QStringLiteral("ImprimePreTicketNuevo");
    // The names cannot be built from the enumerators: this one does not start with "Imprime", and
    // "PreTicket" and "Preticket" are both in use.
    case MaquetaCuenta::EscribeLineas:
        return QStringLiteral("EscribeLineasPreticket");
    case MaquetaCuenta::Estandar:
        return QStringLiteral("ImprimePreticketEstandar");
    case MaquetaCuenta::Division:
        return QStringLiteral("ImprimeDivision");
    case MaquetaCuenta::DivisionLaser:
        return QStringLiteral("ImprimeDivisionLaser");
    }
    // Reached only with a value outside the enumeration; the result is then a null string.
    return {};
}

} // namespace kuz::printing::bill
