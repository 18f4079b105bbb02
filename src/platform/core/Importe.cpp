/*
 * Keeps an amount as a signed 64-bit count of ten-thousandths. Text, doubles and variants come in
 * through range-checked conversions that answer with a Result, whereas arithmetic has no error to
 * return and goes through satura() when it leaves the range. Products and quotients are computed
 * on unsigned 128-bit magnitudes, rounded half away from zero, with the sign put back last.
 * Factors given as doubles first pass through descompone(), so they count as the decimal a person
 * would write.
 */
#include "platform/core/Importe.h"

#include <QLocale>
#include <QStringView>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>

namespace kuz::platform {

namespace {

using Magnitud = unsigned __int128;

// Also the limit downwards, as -kMax: that keeps out the one qint64 whose negation overflows, and
// the code below negates units freely.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

enum class Lectura { Ok, Invalida, FueraDeRango };

// [sign] digits [, or . digits], at least one digit. More than 4 decimals round half away
// from zero: on an exact decimal text only the fifth decimal decides.
Lectura leeDecimal(QStringView s, qint64 &unidades)
{
    qsizetype i = 0;
    bool negativo = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        negativo = s[i++] == u'-';
    Magnitud entero = 0;
    bool desborda = false;
    int digitos = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i, ++digitos) {
        entero = entero * 10 + (s[i].unicode() - u'0');
        // Pinned just above kMax, the value can be multiplied by ten again for each further digit
        // without leaving 128 bits.
        if (entero > Magnitud(kMax)) {
            desborda = true; // keeps reading the text, never wraps
            entero = Magnitud(kMax) + 1;
        }
    }
    qint64 fraccion = 0;
    int decimales = 0;
    bool redondeaArriba = false;
    if (i < s.size() && (s[i] == u',' || s[i] == u'.')) {
        for (++i; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i, ++digitos, ++decimales) {
            const int d = s[i].unicode() - u'0';
            if (decimales < Importe::kDecimales)
                fraccion = fraccion * 10 + d;
            else if (decimales == Importe::kDecimales)
                redondeaArriba = d >= 5;
        }
    }
    // The first point or comma is taken as the decimal mark, never as a thousands separator:
    // "1.234,50" stops at the comma and is invalid, while "1.234" is one and 234 thousandths.
    if (digitos == 0 || i != s.size())
        return Lectura::Invalida;
    // Pads a short fraction to four places: "2,5" leaves 5, which becomes 5000, and the total is
    // 25000 units.
    for (int k = decimales; k < Importe::kDecimales; ++k)
        fraccion *= 10;
    // Rounding may carry into the whole part: "0,99995" gives 9999 + 1 = 10000 units, exactly one.
    const Magnitud total
        = entero * Importe::kEscala + Magnitud(fraccion) + (redondeaArriba ? 1 : 0);
    if (desborda || total > Magnitud(kMax))
        return Lectura::FueraDeRango;
    unidades = negativo ? -qint64(total) : qint64(total);
    return Lectura::Ok;
}

QString errorVacio()
{
    return QStringLiteral("El importe está vacío.");
}

QString errorInvalido(const QString &texto)
{
    return QStringLiteral("\"%1\" no es un importe válido.").arg(texto);
}

QString errorRango(const QString &texto)
{
    return QStringLiteral("El importe %1 está fuera de rango.").arg(texto);
}

Magnitud potencia10(int n)
{
    Magnitud p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

qint64 satura(bool negativo, const char *operacion)
{
    // With assertions on, the program stops here; without them the caller goes on with the limit
    // on the side of `negativo`.
    Q_ASSERT_X(false, operacion, "el importe se sale del rango");
    return negativo ? -kMax : kMax;
}

// units × mantisa × 10^exponente, rounded half away from zero.
qint64 escala(qint64 units, qint64 mantisa, int exponente, const char *operacion)
{
    const bool negativo = (units < 0) != (mantisa < 0);
    Magnitud m = Magnitud(units < 0 ? -units : units) * Magnitud(mantisa < 0 ? -mantisa : mantisa);
    if (m == 0)
        return 0;
    if (exponente >= 0) {
        for (int k = 0; k < exponente; ++k) {
            // Tested before each step, because m can only grow from here; this keeps it from
            // wrapping and ends the loop early for exponents in the hundreds.
            if (m > Magnitud(kMax))
                return satura(negativo, operacion);
            m *= 10;
        }
    } else if (exponente < -38) {
        m = 0; // the product is under 10^38: far below half a ten-thousandth
    } else {
        // At most 10^38, the largest power of ten that 128 bits hold, and twice the remainder
        // still fits. 12345 × 15 × 10^-1 is 185175 / 10: 18517, remainder 5, rounded to 18518.
        const Magnitud divisor = potencia10(-exponente);
        const Magnitud resto = m % divisor;
        m /= divisor;
        if (2 * resto >= divisor)
            ++m;
    }
    if (m > Magnitud(kMax))
        return satura(negativo, operacion);
    return negativo ? -qint64(m) : qint64(m);
}

// A finite double as mantisa × 10^exponente, from its shortest decimal text.
void descompone(double valor, qint64 &mantisa, int &exponente)
{
    char texto[64];
    // 1.25 is written "1.25e+00": mantisa 125, two decimals, power 0, so exponente is -2. The text
    // makes 0.1 exactly one tenth and not the binary value beside it.
    const auto r = std::to_chars(texto, texto + sizeof texto, valor, std::chars_format::scientific);
    const std::string_view s(texto, size_t(r.ptr - texto));
    // Scientific notation of a finite value has an 'e'; callers must turn away infinities and NaN
    // first.
    const size_t e = s.find('e');
    mantisa = 0;
    int decimales = 0;
    bool trasPunto = false;
    for (size_t i = 0; i < e; ++i) {
        if (s[i] == '.')
            trasPunto = true;
        else if (s[i] >= '0' && s[i] <= '9') {
            mantisa = mantisa * 10 + (s[i] - '0'); // at most 17 digits
            decimales += trasPunto;
        }
    }
    if (s.front() == '-')
        mantisa = -mantisa;
    int potencia = 0;
    // from_chars() accepts a minus sign but not a plus, so the plus is stepped over.
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), potencia);
    exponente = potencia - decimales;
}

} // namespace

Result<Importe> Importe::fromText(const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return Result<Importe>::failure(errorVacio());
    qint64 units = 0;
    switch (leeDecimal(QStringView(texto).trimmed(), units)) {
    case Lectura::Ok:
        return Importe(units);
    case Lectura::FueraDeRango:
        return Result<Importe>::failure(errorRango(texto.trimmed()));
    case Lectura::Invalida:
        break;
    }
    return Result<Importe>::failure(errorInvalido(texto));
}

Result<Importe> Importe::fromDouble(double valor)
{
    if (!std::isfinite(valor))
        return Result<Importe>::failure(errorInvalido(QString::number(valor)));
    // Nearly every double read back is the one nearest to an amount of four decimals; below
    // 10^11 that amount has at most 15 digits, so it is also the double's shortest text.
    if (std::abs(valor) < 1e11) {
        // The division back decides whether the shortcut holds. 0.1 gives 1000 units and reads
        // back the same; 0.12345 does not, and goes on to its text, which leeDecimal() rounds to
        // 1235.
        const qint64 units = std::llround(valor * double(kEscala));
        if (double(units) / double(kEscala) == valor)
            return Importe(units);
    }
    // Fixed notation (no exponent) of the shortest text that reads back as the same double.
    char texto[400];
    const auto r = std::to_chars(texto, texto + sizeof texto, valor, std::chars_format::fixed);
    const QString decimal = QString::fromLatin1(texto, r.ptr - texto);
    qint64 units = 0;
    if (r.ec != std::errc() || leeDecimal(decimal, units) != Lectura::Ok)
        return Result<Importe>::failure(
            errorRango(QString::number(valor, 'g', QLocale::FloatingPointShortest)));
    return Importe(units);
}

Result<Importe> Importe::fromVariant(const QVariant &valor)
{
    if (valor.isNull())
        return Result<Importe>::failure(errorVacio());
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long: {
        qint64 units = 0;
        if (__builtin_mul_overflow(valor.toLongLong(), kEscala, &units) || units < -kMax)
            return Result<Importe>::failure(errorRango(valor.toString()));
        return Importe(units);
    }
    case QMetaType::ULongLong:
    case QMetaType::ULong: {
        // Compared before the cast, since a value above qint64's range would turn negative in it.
        if (valor.toULongLong() > quint64(kMax / kEscala))
            return Result<Importe>::failure(errorRango(valor.toString()));
        return Importe(qint64(valor.toULongLong()) * kEscala);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(valor.toDouble());
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return fromText(valor.toString());
    default:
        // Importe's type id is assigned at run time, so it cannot be a case label.
        if (valor.metaType() == QMetaType::fromType<Importe>())
            return valor.value<Importe>();
        return Result<Importe>::failure(errorInvalido(valor.toString()));
    }
}

Result<Importe> Importe::fromVariant(const QVariant &valor, Importe siNulo)
{
    // Only a null takes the default; empty or malformed text still fails in the other overload.
    if (valor.isNull())
        return siNulo;
    return fromVariant(valor);
}

QVariant Importe::toVariant() const
{
    // Below 10^15 ten-thousandths the double's shortest text is the amount itself.
    constexpr qint64 kExactoEnDouble = 1'000'000'000'000'000;
    // Callers get a double below 10^11 in amount and a QString from there on; fromVariant() reads
    // both back.
    if (m_units > -kExactoEnDouble && m_units < kExactoEnDouble)
        return double(m_units) / kEscala;
    return toSqlText();
}

Importe Importe::redondea(int decimales) const
{
    Q_ASSERT(decimales >= 0 && decimales <= kDecimales);
    // One step of the last place kept, in units. For two decimals it is 100: 12350 units are 123
    // steps with remainder 50, and become 12400.
    const __int128 paso = __int128(potencia10(kDecimales - std::clamp(decimales, 0, kDecimales)));
    // 128 bits leave room to round up past kMax before the check below brings the value back.
    const __int128 magnitud = m_units < 0 ? -__int128(m_units) : __int128(m_units);
    __int128 redondeado = (magnitud / paso + (2 * (magnitud % paso) >= paso ? 1 : 0)) * paso;
    if (redondeado > kMax)
        redondeado -= paso; // the largest amount stays inside the range
    return Importe(qint64(m_units < 0 ? -redondeado : redondeado));
}

// The view points into the caller's `buf` and is good only while that buffer lives unchanged. Its
// 40 characters hold 19 digits with separators, comma and sign.
QLatin1StringView Importe::toLatin1(std::array<char, 40> &buf, int decimales, bool miles) const
{
    Q_ASSERT(decimales >= 0 && decimales <= kDecimales);
    decimales = std::clamp(decimales, 0, kDecimales);
    const quint64 divisor = quint64(potencia10(kDecimales - decimales));
    const quint64 magnitud = quint64(m_units < 0 ? -m_units : m_units);
    quint64 redondeado = magnitud / divisor;
    if (2 * (magnitud % divisor) >= divisor)
        ++redondeado;
    // Written backwards: listings format tens of thousands of amounts.
    qsizetype pos = qsizetype(buf.size());
    // 12345678 units to two decimals round to 123457; 7 and 5 are written first, then the comma,
    // then 4, 3, 2, a point and 1: "1.234,57".
    quint64 parte = redondeado;
    for (int i = 0; i < decimales; ++i, parte /= 10)
        buf[size_t(--pos)] = char('0' + parte % 10);
    if (decimales > 0)
        buf[size_t(--pos)] = ',';
    int digitos = 0;
    // Runs at least once, so an amount below one still shows a 0 before the comma.
    do {
        if (miles && digitos > 0 && digitos % 3 == 0)
            buf[size_t(--pos)] = '.';
        buf[size_t(--pos)] = char('0' + parte % 10);
        parte /= 10;
        ++digitos;
    } while (parte > 0);
    // Looks at the rounded value, so that -40 units to two decimals print as "0,00" without a
    // minus.
    if (m_units < 0 && redondeado != 0)
        buf[size_t(--pos)] = '-';
    return QLatin1StringView(buf.data() + pos, qsizetype(buf.size()) - pos);
}

QString Importe::toString(int decimales, bool miles) const
{
    std::array<char, 40> buf;
    return QString(toLatin1(buf, decimales, miles));
}

QString Importe::toSqlText() const
{
    // The sign is written apart because a whole part of 0 would lose it: -5000 units give
    // "-0.5000".
    const quint64 magnitud = quint64(m_units < 0 ? -m_units : m_units);
    return QStringLiteral("%1%2.%3")
        .arg(m_units < 0 ? QStringLiteral("-") : QString())
        .arg(magnitud / kEscala)
        .arg(magnitud % kEscala, kDecimales, 10, QChar(u'0'));
}

Importe Importe::operator+(Importe otro) const
{
    qint64 r = 0;
    // A sum leaves the range only when both operands have the same sign, so either one tells which
    // limit applies.
    if (__builtin_add_overflow(m_units, otro.m_units, &r) || r < -kMax)
        return Importe(satura(otro.m_units < 0, "Importe::operator+"));
    return Importe(r);
}

Importe Importe::operator-(Importe otro) const
{
    return *this + -otro;
}

Importe Importe::operator*(qint64 unidades) const
{
    qint64 r = 0;
    if (__builtin_mul_overflow(m_units, unidades, &r) || r < -kMax)
        return Importe(satura((m_units < 0) != (unidades < 0), "Importe::operator*"));
    return Importe(r);
}

Importe Importe::multiplica(double cantidad, int decimales) const
{
    return porFactor(cantidad, 0, decimales, "Importe::multiplica");
}

Importe Importe::porcentaje(double pct, int decimales) const
{
    // The division by 100 is folded into the exponent and adds no rounding of its own.
    return porFactor(pct, -2, decimales, "Importe::porcentaje");
}

// Times `factor` × 10^desplazamiento, rounded once to `decimales` places; the factor counts as
// its shortest decimal text.
Importe Importe::porFactor(
    double factor, int desplazamiento, int decimales, const char *operacion) const
{
    if (!std::isfinite(factor)) {
        Q_ASSERT_X(false, operacion, "factor no finito");
        return Importe();
    }
    Q_ASSERT(decimales >= 0 && decimales <= kDecimales);
    // The decimals to drop, 0 to 4. Taking them off in the same scaling as the factor avoids
    // rounding first to four places and then again.
    const int corte = kDecimales - std::clamp(decimales, 0, kDecimales);
    qint64 mantisa = 0;
    int exponente = 0;
    descompone(factor, mantisa, exponente);
    // 21 % of 19.99 to two places: 199900 × 21 × 10^-4 = 419.79, so 420 steps, which the second
    // call turns into 42000 units, 4.20.
    const qint64 pasos = escala(m_units, mantisa, exponente + desplazamiento - corte, operacion);
    return Importe(escala(pasos, qint64(potencia10(corte)), 0, operacion));
}

Importe Importe::divide(double divisor, int decimales) const
{
    if (!std::isfinite(divisor) || divisor == 0) {
        Q_ASSERT_X(false, "Importe::divide", "divisor nulo o no finito");
        return Importe();
    }
    Q_ASSERT(decimales >= 0 && decimales <= kDecimales);
    const int corte = kDecimales - std::clamp(decimales, 0, kDecimales);
    qint64 mantisa = 0;
    int exponente = 0;
    descompone(divisor, mantisa, exponente);
    // units × 10^-4 ÷ (mantisa × 10^exponente), counted in steps of 10^-decimales.
    const int k = -corte - exponente;
    if (k > 19) { // a divisor below about 10^-15: no amount fits the quotient
        Q_ASSERT_X(false, "Importe::divide", "divisor fuera de rango");
        return ((m_units < 0) != (mantisa < 0)) ? min() : max();
    }
    if (k < -20) // the quotient is below half a step
        return Importe();
    const bool negativo = (m_units < 0) != (mantisa < 0);
    Magnitud num = Magnitud(m_units < 0 ? -m_units : m_units);
    Magnitud den = Magnitud(mantisa < 0 ? -mantisa : mantisa);
    // With k between -20 and 19 both products fit in 128 bits. 10.00 / 3 to two places has k = -2:
    // 100000 / 300 is 333 steps, or 3.33.
    if (k >= 0)
        num *= potencia10(k);
    else
        den *= potencia10(-k);
    Magnitud q = num / den;
    if (2 * (num % den) >= den)
        ++q;
    const qint64 pasos = q > Magnitud(kMax) ? satura(negativo, "Importe::divide")
                                            : (negativo ? -qint64(q) : qint64(q));
    return Importe(escala(pasos, qint64(potencia10(corte)), 0, "Importe::divide"));
}

Importe Importe::porcentaje(Importe pct) const
{
    // pct carries four decimals of its own, hence four more places than the 2 of a percentage. 21
    // % is 210000 units, and 199900 × 210000 × 10^-6 = 41979 units; the result keeps all four
    // decimals.
    return Importe(escala(m_units, pct.m_units, -kDecimales - 2, "Importe::porcentaje"));
}

std::ostream &operator<<(std::ostream &os, Importe importe)
{
    return os << importe.toSqlText().toStdString();
}

} // namespace kuz::platform
