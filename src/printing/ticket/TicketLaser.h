#pragma once

#include "platform/core/Result.h"

#include <QString>

// The paid ticket of a closed document on a page printer, in centimetres from the margins: the
// default form, the second form (bare figures and few captions, for charges on paged stationery)
// and the reprint form (pre-printed stationery). One run reads the document, sets up the page and
// draws the blocks each form's row of the table asks for.
namespace kuz::printing {
class DispositivoPagina;
}

namespace kuz::printing::ticket {

enum class FormaTicketLaser { Defecto, Segunda, Reimpresion };

struct LlamadaTicketLaser
{
    int IdDepartamento = 0; // the document's: rows, printer, profile, VAT, payment methods
    int nNumTiquet = 0; // in: the ticket's number; out: the number printed
    int nNumOriginal = 0; // the cancelled or rectified number (printed by no form)
    QString cModo; // "A", "M" or empty
    int nTiquetSeleccion = 0; // the caller's ticket number: 0 reads the delivery note
    int nNumAlbaran = 0;
    // The print context: the charging window's second-printer toggle with the sales screen's
    // department (its printer 13), and the screen's no-printing toggle.
    bool segundaImpresora = false;
    int dptoVentas = 0;
    bool sinImpresion = false;
};

// Prints the document on the department's page printer (the second printer of the screen's
// department under the toggle, the default printer under lImpresoraPred; the default printer
// when the one named is unknown), with its profile loaded. A document without rows prints
// nothing and opens no job. No number is taken: the stored one is printed and returned. A
// missing footer file or picture is left out; any other failure cancels the job (nothing reaches
// the printer) and comes back naming the document. The terminal's margins are kept.
platform::Status ImprimeTicketLaser(LlamadaTicketLaser &llamada);
platform::Status ImprimeTicketLaserVoskel(LlamadaTicketLaser &llamada);
platform::Status ReimprimeTicketLaserCundro(LlamadaTicketLaser &llamada);

// The same form drawn on `dispositivo`, already open, and its document ended (or dropped under
// the no-printing toggle). Nothing is drawn for a document without rows.
platform::Status DibujaTicketLaser(
    DispositivoPagina &dispositivo, FormaTicketLaser forma, LlamadaTicketLaser &llamada);

} // namespace kuz::printing::ticket
