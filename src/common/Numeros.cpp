#include "common/Numeros.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kuz::common {

namespace {

// An optional sign and digits, with an optional decimal comma and more digits.
bool leeComa(const QString &texto, double &out)
{
    static const QRegularExpression re(QStringLiteral("^([+-]?)([0-9]*)(?:,([0-9]*))?$"));
    const auto m = re.match(texto);
    if (!m.hasMatch())
        return false;
    const QString entero = m.captured(2);
    const QString decimales = m.captured(3);
    if (entero.isEmpty() && decimales.isEmpty())
        return false;
    const QString c = m.captured(1) + (entero.isEmpty() ? QStringLiteral("0") : entero)
        + QStringLiteral(".") + (decimales.isEmpty() ? QStringLiteral("0") : decimales);
    bool ok = false;
    out = c.toDouble(&ok);
    return ok;
}

enum class Empate { Par, Alejado };

double redondea(double valor, int decimales, Empate empate)
{
    if (!std::isfinite(valor) || valor == 0.0)
        return valor;
    // 15 significant digits: d.dddddddddddddde±x
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(valor));
    int digits[15];
    int nd = 0;
    const char *p = buf;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9' && nd < 15)
            digits[nd++] = *p - '0';
    }
    const int exponente = std::atoi(p + 1);
    // Digits kept: those before the rounding position.
    const int k = exponente + 1 + decimales;
    if (k >= 15)
        return valor;
    if (k < 0)
        return 0.0;
    long long kept = 0;
    for (int i = 0; i < k; ++i)
        kept = kept * 10 + digits[i];
    const int r = digits[k];
    bool rest = false;
    for (int i = k + 1; i < 15; ++i)
        rest = rest || digits[i] != 0;
    if (r > 5 || (r == 5 && rest))
        ++kept;
    else if (r == 5 && (empate == Empate::Alejado || (kept % 2) != 0))
        ++kept;
    double result = decimales >= 0 ? double(kept) / std::pow(10.0, decimales)
                                   : double(kept) * std::pow(10.0, -decimales);
    if (valor < 0 && result != 0.0)
        result = -result;
    return result;
}

} // namespace

double ConvierteNumero(const QString &texto)
{
    QString t = texto.trimmed();
    const qsizetype coma = t.indexOf(u',');
    if (coma < 0) {
        t.remove(u'.');
        if (t.isEmpty())
            return 0;
        static const QRegularExpression entero(QStringLiteral("^[+-]?[0-9]+$"));
        if (!entero.match(t).hasMatch())
            return 0;
        return t.toDouble();
    }
    QString parteEntera = t.left(coma);
    QString parteDecimal = t.mid(coma + 1);
    parteEntera.remove(u'.');
    parteDecimal.remove(u'.');
    double v = 0;
    if (!leeComa(parteEntera + u',' + parteDecimal, v))
        return 0;
    return v;
}

QString PuntoDecimal(const QString &texto)
{
    const qsizetype coma = texto.indexOf(u',');
    if (coma >= 0)
        return texto.left(coma) + u'.' + texto.mid(coma + 1);
    return texto.isEmpty() ? QStringLiteral("0") : texto;
}

double RedondeaPar(double valor, int decimales)
{
    return redondea(valor, decimales, Empate::Par);
}

double RedondeaAlejado(double valor, int decimales)
{
    return redondea(valor, decimales, Empate::Alejado);
}

QString FormatoComa(double valor, int decimales, bool miles)
{
    if (decimales < 0)
        decimales = 0;
    const double r = RedondeaAlejado(valor, decimales);
    QString s = QString::number(std::fabs(r), 'f', decimales);
    QString entero = s;
    QString fraccion;
    const qsizetype punto = s.indexOf(u'.');
    if (punto >= 0) {
        entero = s.left(punto);
        fraccion = s.mid(punto + 1);
    }
    if (miles) {
        for (qsizetype i = entero.size() - 3; i > 0; i -= 3)
            entero.insert(i, u'.');
    }
    QString out = r < 0 ? QStringLiteral("-") : QString();
    out += entero;
    if (!fraccion.isEmpty())
        out += u',' + fraccion;
    return out;
}

std::optional<double> NumeroTecleado(const QString &texto)
{
    QString t = texto.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double n = t.toDouble(&ok);
    if (!ok || t.isEmpty() || t.contains(u'e', Qt::CaseInsensitive) || !std::isfinite(n))
        return std::nullopt;
    return n;
}

QString ImporteLlano(platform::Importe importe)
{
    QString t = importe.toString(platform::Importe::kDecimales);
    while (t.endsWith(u'0') && t.contains(u','))
        t.chop(1);
    if (t.endsWith(u','))
        t.chop(1);
    return t;
}

QString ImportePrecio(platform::Importe importe)
{
    QString t = ImporteLlano(importe);
    const qsizetype coma = t.indexOf(u',');
    if (coma < 0)
        return t + QStringLiteral(",00");
    if (t.size() - coma - 1 < 2)
        t += QString(2 - (t.size() - coma - 1), u'0');
    return t;
}

} // namespace kuz::common
