#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "printing/ticket/DatosCobro.h"
#include "printing/ticket/DocumentoCerrado.h"

#include <QByteArray>
#include <QString>

// A past ticket or delivery note of the history in today's page layout: the closed page ticket
// with this layout's positions, labels and line cases, the payments by the document's own
// department, the footer file and the TicketBAI block.
namespace kuz::printing {
class DispositivoPagina;
}

namespace kuz::printing::ticket {

// What the layout reads of the windows around a print. A reprint from the history has no charge
// and no sales screen in front: the defaults are its values.
struct ContextoTiquetNuevo
{
    int nDpto = 0; // the document's department: VAT, currency, payment methods, footer
    DatosCobro cobro {}; // the charging dialog's food and drink percentages and total: 0
    platform::Importe totalVentas {}; // the sales screen's total box: 0
    bool tarifa2 = false; // the sales screen's second tariff button held down
    bool lLeeDeTemporal = false; // printed by a close from its staging rows
    QString cHabitacionAllInc {}; // "S": an all-inclusive room
    QString ventanaActiva = QStringLiteral("FrmAnalisis");
};

// The numbers the layout resolved: a row closed as a delivery note (N_Tiquet 0) gives its
// Albaran to both.
struct NumerosTiquetNuevo
{
    int nTiquet = 0;
    int nAlbaran = 0;
};
NumerosTiquetNuevo NumerosDocumento(const DocumentoCerrado &documento);

// Draws `documento` (its rows and grouped lines, as LeeDocumentoCerrado reads them) on
// `dispositivo`, already open, from the sheet's top-left corner with no margins of its own (the
// terminal's margins and profile are as they were after the call), continuing on new sheets
// past the printable height, and ends the device's document. Gives back the job's text lines
// (the forms the page does not show), in the loaded printer's code page. A document without
// rows draws nothing and leaves the device as it was. Any failure (a lookup, a logo or footer
// file that cannot be read, the device) drops the device's document and comes back naming the
// document.
platform::Result<QByteArray> DibujaTiquetNuevo(DispositivoPagina &dispositivo,
    const DocumentoCerrado &documento, const ContextoTiquetNuevo &contexto);

// "Tiquet 1524" or "Albarán 77": the document as notices and error rows name it.
QString NombreTiquetNuevo(const DocumentoCerrado &documento);

// The sheet's printable height in centimetres: a line that would pass it starts a new sheet.
inline constexpr double kAltoImprimibleTiquet = 27.7;

} // namespace kuz::printing::ticket
