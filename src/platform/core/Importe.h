#pragma once

#include "platform/core/Result.h"

#include <QString>
#include <QVariant>

#include <array>
#include <compare>
#include <iosfwd>
#include <limits>

namespace kuz::platform {

// An exact amount of money: a 64-bit count of ten-thousandths (4 decimals, the scale of the
// NUMERIC(19,4) columns). Sums and comparisons are exact; products by fractional quantities
// and percentages round half away from zero to the ten-thousandth.
//
// Reading: every amount read from a row goes through fromVariant(), which rounds to 4
// decimals. That is what makes both engines agree: PostgreSQL keeps NUMERIC exactly, while
// SQLite keeps a NUMERIC(19,4) column as a real (0.1 + 0.2 sums to 0.30000000000000004 there)
// and does not round what it stores (1.23456 stays 1.23456).
//
// Writing: toVariant() binds a double. The PostgreSQL driver sends it as its shortest decimal
// text, which the server parses exactly; SQLite stores the nearest real, as it would for the
// text "0.1000", and fromVariant() rounds it back. Every amount below 100,000 million thus
// reads back exactly on both engines. A double also compares in SQL as a number on SQLite (a
// bound text compares greater than any number in expressions such as ROUND(SUM(..), 4) = ?).
// Larger amounts are bound as their exact text.
//
// Overflow of the arithmetic is a programmer error: it asserts, and saturates where asserts
// are off (about 922 million million euros either way).
class Importe
{
public:
    static constexpr qint64 kEscala = 10000; // ten-thousandths per unit
    static constexpr int kDecimales = 4;

    constexpr Importe() = default;
    // A count of ten-thousandths: fromUnits(12345) is 1.2345. The lowest qint64 counts as min(),
    // so that every amount has its opposite.
    static constexpr Importe fromUnits(qint64 diezmilesimas)
    {
        return Importe(diezmilesimas < -kMax ? -kMax : diezmilesimas);
    }
    static Importe max() { return Importe(kMax); }
    static Importe min() { return Importe(-kMax); }

    // Typed or stored text: an optional sign, digits with a decimal comma or point (no
    // grouping marks, no exponent), blanks around; more than 4 decimals round half away from
    // zero.
    static Result<Importe> fromText(const QString &texto);
    // A double rounded to the ten-thousandth through its shortest decimal text, so that 2.675
    // (held as 2.67499999...) stays 2.675 and 0.30000000000000004 reads 0.3.
    static Result<Importe> fromDouble(double valor);
    // A value read from a row on either engine: a whole number (units), a real (SQLite, or a
    // PostgreSQL NUMERIC read as a double) or a text ("12.3400"). Null is a failure ...
    static Result<Importe> fromVariant(const QVariant &valor);
    // ... or `siNulo` when given.
    static Result<Importe> fromVariant(const QVariant &valor, Importe siNulo);

    QVariant toVariant() const;
    constexpr qint64 units() const { return m_units; }
    // For display and legacy interfaces only: never sum or compare the result.
    double toDouble() const { return double(m_units) / kEscala; }
    // Decimal comma, `decimales` (0 to 4) rounded half away from zero, thousands marked with
    // "." only when asked: "1234,50", "1.234,50".
    QString toString(int decimales = 2, bool miles = false) const;
    // The same text written into `buf`, for a caller that lays out bytes (a listing's line).
    QLatin1StringView toLatin1(
        std::array<char, 40> &buf, int decimales = 2, bool miles = false) const;
    // The text bound or stored: point and 4 decimals, "-1234.5000".
    QString toSqlText() const;

    // Rounded to `decimales` (0 to 4) places, half away from zero: what a "0.00" format and a
    // read back gave.
    Importe redondea(int decimales = 2) const;

    constexpr bool isZero() const { return m_units == 0; }
    Importe abs() const { return m_units < 0 ? -*this : *this; }

    Importe operator-() const { return Importe(-m_units); } // never overflows: min() is -max()
    Importe operator+(Importe otro) const;
    Importe operator-(Importe otro) const;
    Importe operator*(qint64 unidades) const;
    friend Importe operator*(qint64 unidades, Importe i) { return i * unidades; }
    Importe &operator+=(Importe otro) { return *this = *this + otro; }
    Importe &operator-=(Importe otro) { return *this = *this - otro; }
    Importe &operator*=(qint64 unidades) { return *this = *this * unidades; }

    // Times a fractional quantity (0.5 kg, 1.333 l), rounded half away from zero. The
    // quantity counts as its shortest decimal text, so 0.1 is one tenth exactly.
    // With `decimales` (0 to 4) the exact product is rounded once to that many places: what a
    // "0.00" format of the product gave, without rounding twice.
    Importe multiplica(double cantidad, int decimales = kDecimales) const;
    // `pct` per cent of the amount (10 gives a tenth), rounded half away from zero.
    Importe porcentaje(double pct, int decimales = kDecimales) const;
    // Divided by `divisor` (a VAT factor such as 1.1), counted as its shortest decimal text,
    // rounded once to `decimales` places half away from zero. A zero divisor is a programmer
    // error (asserts; zero where asserts are off).
    Importe divide(double divisor, int decimales = kDecimales) const;
    Importe porcentaje(Importe pct) const;

    friend constexpr bool operator==(Importe, Importe) = default;
    friend constexpr auto operator<=>(Importe, Importe) = default;

private:
    static constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    Importe porFactor(
        double factor, int desplazamiento, int decimales, const char *operacion) const;
    constexpr explicit Importe(qint64 units)
        : m_units(units)
    { }
    qint64 m_units = 0;
};

// For test messages and logs: "1234.5000".
std::ostream &operator<<(std::ostream &os, Importe importe);

} // namespace kuz::platform

Q_DECLARE_METATYPE(kuz::platform::Importe)
