/*
 * Exact rational arithmetic on 128-bit integers. The operators build their results through the
 * private constructor, which makes the denominator positive and divides out the greatest common
 * divisor, so equal values have equal terms and the defaulted == holds. deReal() brings doubles in
 * by their decimal text, and redondea() does the rounding on the way out.
 */
#include "platform/core/Fraccion.h"

#include <charconv>
#include <cstdlib>

namespace kuz::platform {

namespace {

__int128 absoluto(__int128 a)
{
    return a < 0 ? -a : a;
}

__int128 mcd(__int128 a, __int128 b)
{
    a = absoluto(a);
    b = absoluto(b);
    while (b != 0) {
        const __int128 t = a % b;
        a = b;
        b = t;
    }
    // Two zeros give 1, so that the constructor can always divide by the result.
    return a == 0 ? 1 : a;
}

__int128 potencia10(int e)
{
    __int128 p = 1;
    while (e-- > 0)
        p *= 10;
    return p;
}

} // namespace

Fraccion::Fraccion(__int128 n, __int128 d)
{
    Q_ASSERT(d != 0);
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const __int128 g = mcd(n, d);
    m_n = n / g;
    m_d = d / g;
}

Fraccion::Fraccion(qint64 entero)
    : m_n(entero)
{ }

Fraccion::Fraccion(Importe importe)
    : Fraccion(__int128(importe.units()), __int128(Importe::kEscala))
{ }

Fraccion Fraccion::deReal(double valor)
{
    char buf[64];
    const auto fin = std::to_chars(buf, buf + sizeof buf, valor).ptr;
    __int128 n = 0;
    __int128 d = 1;
    int exponente = 0;
    bool negativo = false, decimales = false;
    for (const char *c = buf; c < fin; ++c) {
        if (*c == '-') {
            negativo = true;
        } else if (*c == '.') {
            decimales = true;
        } else if (*c == 'e' || *c == 'E') {
            exponente = std::atoi(c + 1);
            break;
        } else {
            n = n * 10 + (*c - '0');
            if (decimales)
                d *= 10;
        }
    }
    // The exponent goes to one term only, keeping both whole: 1.5e-7 is read as 15 over 10, and
    // then d grows to 10^8.
    for (; exponente > 0; --exponente)
        n *= 10;
    for (; exponente < 0; ++exponente)
        d *= 10;
    return Fraccion(negativo ? -n : n, d);
}

Fraccion Fraccion::operator+(const Fraccion &o) const
{
    return Fraccion(m_n * o.m_d + o.m_n * m_d, m_d * o.m_d);
}

Fraccion Fraccion::operator-(const Fraccion &o) const
{
    return Fraccion(m_n * o.m_d - o.m_n * m_d, m_d * o.m_d);
}

Fraccion Fraccion::operator*(const Fraccion &o) const
{
    return Fraccion(m_n * o.m_n, m_d * o.m_d);
}

Fraccion Fraccion::operator/(const Fraccion &o) const
{
    return Fraccion(m_n * o.m_d, m_d * o.m_n);
}

Importe Fraccion::redondea(int decimales) const
{
    const __int128 x = m_n * potencia10(decimales);
    __int128 r = x / m_d;
    // Division truncated r toward zero, so the step goes away from it: 5/8 to two places has x =
    // 500, r = 62 and remainder 4, and becomes 63.
    if (2 * absoluto(x % m_d) >= m_d)
        r += x < 0 ? -1 : 1;
    return Importe::fromUnits(qint64(r * potencia10(Importe::kDecimales - decimales)));
}

double Fraccion::toDouble() const
{
    return double(m_n) / double(m_d);
}

} // namespace kuz::platform
