#pragma once

#include <QByteArray>
#include <QString>

// The check characters of TicketBAI identifiers and QR addresses.
namespace kuz::fiscal::ticketbai {

// CRC-8 with polynomial 0x07, initial value 0, no reflection and no final XOR: the code the
// authority appends to an identifier and to a QR address, over their UTF-8 bytes.
int crc8(const QByteArray &bytes);
// The code as the authority writes it, three digits ("007").
QString crc8Texto(const QString &texto);

// The QR address `url` moved from `productionBase` to `testBase`: the base is swapped and the
// last parameter `cr`, a CRC of everything before it (host included), is written again. An
// address that does not start with the production base keeps its base; its `cr` is still
// recomputed, so what is stored always passes the authority's check.
QString testModeQrUrl(const QString &url, const QString &productionBase, const QString &testBase);

// The address with its `cr` parameter recomputed over what precedes it.
QString conCrc(const QString &url);

// The address with its `id` parameter set to `huella` percent-encoded ("+" as %2B, "/" as %2F)
// and its `cr` recomputed: a signer may hand the identifier back raw, and a URL reader takes a
// raw "+" for a blank. An address without `id`, or an empty identifier, is kept as it came.
QString qrUrlConId(const QString &url, const QString &huella);

} // namespace kuz::fiscal::ticketbai
