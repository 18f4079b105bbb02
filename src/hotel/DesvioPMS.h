#pragma once

#include "platform/core/Result.h"
#include "terminal/RutasHotel.h"

#include <QString>

// Whether a payment method sends its charges to another hotel, and the diversion state that a
// posting reads: DesvioPMS, CodHotelDesvioPMS, DesvioServerPMS and, with the dBase link, the
// link switch and the front-office paths, all in the routes in hand (terminal/RutasHotel.h).
namespace kuz::hotel {

using platform::Result;

// With the SQL or the cloud link: true for a method marked DesvioPMSSQL, and then the other
// hotel's code (a Null code reads "0") and its external-server flag are taken from the same
// row. With the dBase link: DesvioPMSSQL also switches the SQL link on; else DesvioRuta points
// the front-office paths at the method's (a Null path is "", which the file channel refuses).
// A method the department lacks answers false and changes nothing.
Result<bool> compruebaDesvioPMS(int idDepartamento, int idCodFormaPago);
// The same, testing DesvioServerPMS under the SQL or the cloud link.
Result<bool> compruebaDesvioServerPMS(int idDepartamento, int idCodFormaPago);

// The diversion of the payment method a charge row takes (through the installed link), set in
// `rutas`, the routes of the window or the close it belongs to: with its external-server flag
// when the method diverts, else cleared; leaving a diversion puts back the terminal's own paths
// and SQL link switch, which the diversion replaced. The terminal's settings are never written.
void TomaDesvioFormaPago(terminal::RutasHotel &rutas, int idDepartamento, int idCodFormaPago);

// The diversion as a posting reads it, once, at its start.
struct Desvio
{
    bool pms = false;
    bool server = false;
    QString codigoHotel; // CodHotelDesvioPMS

    static Desvio actual();
    bool externo() const { return pms && server; }
    // The hotel code of a posting or a folio lookup.
    QString hotel() const;
};

} // namespace kuz::hotel
