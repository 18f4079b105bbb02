#pragma once

#include <QByteArray>

// The ESC/POS codes the kitchen tickets carry, and their layout's widths.
namespace kuz::printing::comanda {

inline const QByteArray kRojo("\x1b\x72\x01", 3);
inline const QByteArray kNegro("\x1b\x72\x00", 3);
inline const QByteArray kNormal("\x1b\x21\x00", 3);
inline const QByteArray kAlto("\x1b\x21\x18", 3); // emphasised, double height
inline const QByteArray kAncho("\x1b\x21\x28", 3); // emphasised, double width
inline const QByteArray kGrande("\x1b\x21\x3b", 3); // small font, emphasised, double both
inline const QByteArray kCorte("\x1d\x56\x42\x00", 4);
inline const QByteArray kSangria(5, ' ');
constexpr int kAnchoRaya = 33;
constexpr int kCorto = 28; // a dish's text on its line

} // namespace kuz::printing::comanda
