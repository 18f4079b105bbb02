#pragma once

#include "platform/core/Importe.h"

#include <QString>

#include <optional>

namespace kuz::common {

// An amount written in the terminal's form: decimal comma, the point a grouping mark that
// is dropped («2.345,67» is 2345.67, «12.5» is 125). A text that is no number gives 0.
double ConvierteNumero(const QString &texto);

// The first comma of a number text turned into a point («12,5» gives «12.5»); "" gives "0".
QString PuntoDecimal(const QString &texto);

// Rounding to `decimales` places, on the value as the terminal writes it (15 significant
// digits), so that 2.675 rounds as the text «2,675» reads and not as its binary neighbour.
// Half to even: the rule of whole-number conversions (0.5 gives 0, 1.5 gives 2).
double RedondeaPar(double valor, int decimales = 0);
// Half away from zero: the rule of printed masks such as "0.00" (2.345 gives 2.35, -0.5 gives -1).
double RedondeaAlejado(double valor, int decimales = 0);

// The value written with the decimal comma and `decimales` places, rounded half away from
// zero; with `miles`, the integer part grouped by points («1.234,50»). No minus for a zero.
QString FormatoComa(double valor, int decimales, bool miles = false);

// A number typed on a keypad: digits with a decimal comma or point and an optional sign; no
// grouping marks, no exponent. Nothing for any other text.
std::optional<double> NumeroTecleado(const QString &texto);

// An amount as a plain number, the decimal comma and no trailing zeros: "2,5", "3".
QString ImporteLlano(platform::Importe importe);
// A price as a person reads money: two decimals at least, and any further stored ones kept:
// "18,00", "19,80", "1234,5678".
QString ImportePrecio(platform::Importe importe);

} // namespace kuz::common
