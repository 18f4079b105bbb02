#pragma once

#include "platform/core/Result.h"

// The cash drawer of a department: through a serial port of the terminal (lVisor), or as a
// pulse that the department's ticket printer, or the printer it diverts the drawer to, passes
// to its drawer port.
namespace kuz::printing {

// Who asks for the drawer: the payment method may forbid it only when the charge is confirmed
// outside the sales screen.
enum class LlamadorCajon {
    PantallaVentas, // the sales screen (its drawer button, the one-touch cash charge)
    Cobro,          // the charging dialog
    Otro,
};

// Opens the drawer of `idDepartamento` for payment method `idCodFormaPago` (0 from a drawer
// button). Sets lLaser to the department's page-printer flag and, on the serial road, cCajon
// to the department's pulse. Every trouble is shown to the person here and the sale goes on;
// the result is a failure when the drawer could not be driven (the serial port does not
// open, the pulse does not decode, the department cannot be read). A drawer left shut on
// purpose (the payment method, no pulse, a page printer without diversion) or after the
// person gave up retrying the printer is a success.
platform::Status AbreCajonDpto(LlamadorCajon llamador, int idDepartamento, int idCodFormaPago);

} // namespace kuz::printing
