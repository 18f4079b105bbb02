#pragma once

#include <QImage>
#include <QString>

// The QR symbol a fiscal ticket prints: the validation URL (Verifactu) or the signing service's
// QR URL (TicketBAI), drawn from the printed document's stored text.
namespace kuz::fiscal {

// Error correction: L for TicketBAI, M for Verifactu (as each tax agency asks).
enum class NivelQr { L, M };

// The text's QR symbol, 5 pixels per module and a quiet zone of 3 modules, black on white; a
// null image for an empty text or one too long for a symbol (the print then has no QR block).
QImage GeneraQR(const QString &texto, NivelQr nivel = NivelQr::L);

// The symbol scaled for a screen box of `lado` pixels: whole pixels a module, so that a scanner
// reads it off the screen; a null image stays null.
QImage QrEnPantalla(const QImage &qr, int lado);

} // namespace kuz::fiscal
