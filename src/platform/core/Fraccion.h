#pragma once

#include "platform/core/Importe.h"

namespace kuz::platform {

// An exact fraction, for a chain of amounts, VAT figures and percentages that must be computed
// without error and rounded once where the result is shown. Amounts have four decimals and
// figures are short decimals, so 128-bit terms hold every chain the program computes.
class Fraccion
{
public:
    constexpr Fraccion() = default;
    explicit Fraccion(qint64 entero);
    explicit Fraccion(Importe importe);
    // A real as its shortest decimal text: 1.1 is exactly eleven tenths, 0.1 one tenth.
    static Fraccion deReal(double valor);

    Fraccion operator+(const Fraccion &o) const;
    Fraccion operator-(const Fraccion &o) const;
    Fraccion operator*(const Fraccion &o) const;
    // A zero divisor is a programming fault.
    Fraccion operator/(const Fraccion &o) const;
    bool operator==(const Fraccion &o) const = default;

    // Rounded to `decimales` places (at most four), halves away from zero.
    Importe redondea(int decimales = 2) const;
    double toDouble() const;

private:
    Fraccion(__int128 n, __int128 d);
    __int128 m_n = 0;
    __int128 m_d = 1;
};

} // namespace kuz::platform
