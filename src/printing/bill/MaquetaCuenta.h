#pragma once

#include <QString>

// The bill layouts an open table can be printed in, for the windows that choose one by the
// terminal's switches (the bill key, the pre-invoice) and the routine that hands the table over.
namespace kuz::printing::bill {

// The bill layouts, in the order the switches are tried.
enum class MaquetaCuenta {
    PreticketAntiguo,
    PreTicket,
    SoloPagoMicros,
    SoloPago,
    LaserCundro,
    LaserVoskel,
    Laser,
    PrefacturaLaser, // the pre-invoice dialog only
    ComidaBebida,
    Servicio,
    PreTicketNuevo,
    EscribeLineas,
    Estandar,
    // Only the equal split's print key runs these.
    Division,
    DivisionLaser,
};

struct EleccionCuenta
{
    MaquetaCuenta maqueta = MaquetaCuenta::Estandar;
    bool cabecera = true; // handed on to the layout's header block

    bool operator==(const EleccionCuenta &) const = default;
};

// The layout's own name, as the notice of one not available names it.
QString nombreMaquetaCuenta(MaquetaCuenta m);

} // namespace kuz::printing::bill
