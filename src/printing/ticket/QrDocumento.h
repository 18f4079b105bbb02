#pragma once

#include "platform/core/Result.h"
#include "printing/ticket/DocumentoCerrado.h"

#include <QString>

#include <optional>

// The QR block of a printed ticket, from what the document stored when it was reported: a print
// never paints what another window last held.
namespace kuz::printing {
class DispositivoPagina;
}

namespace kuz::printing::ticket {

enum class SistemaFiscal { Ninguno, Verifactu, TicketBai };

struct BloqueQr
{
    QString texto; // what the symbol encodes
    QString huella; // TicketBAI: the identifier printed above the symbol
};

// Verifactu: the validation URL stored for the series and number (GetUrlValidate); TicketBAI:
// the first row's URL_QR_TBAI and Huella_TBAI. None for a delivery note, for a document not
// reported (nothing stored) and when no system is on.
platform::Result<std::optional<BloqueQr>> bloqueQr(
    const DocumentoCerrado &documento, int departamento, SistemaFiscal sistema);

// The TicketBAI block of a page ticket from the current line: an empty line, the identifier, an
// empty line, the symbol 2 x 2 cm at x 2 and four empty lines; nothing for a document that has
// no stored URL. Painted straight from memory: no image file, no window events mid-job.
platform::Status DibujaBloqueTicketBai(
    DispositivoPagina &dispositivo, const DocumentoCerrado &documento, int departamento);

} // namespace kuz::printing::ticket
