/*
 * Turns stored printer expressions into the characters a job sends, by passes over one string in a
 * fixed order: character codes, then joiners and quotes, then repeated characters and blanks. Each
 * expanding pass goes through reemplaza, whose callback either supplies the replacement or refuses
 * the match, and cuenta checks the numbers for the callbacks. Nothing raises an error: a refused
 * item simply stays in the result as text.
 */
#include "printing/Secuencias.h"

#include <QRegularExpression>

namespace kuz::printing {

QChar CaracterDeCodigo(int codigo)
{
    // CP1252 0x80..0x9F; the five bytes CP1252 leaves undefined keep the C1 control.
    static const char16_t alto[32] = {
        0x20AC,
        0x0081,
        0x201A,
        0x0192,
        0x201E,
        0x2026,
        0x2020,
        0x2021,
        0x02C6,
        0x2030,
        0x0160,
        0x2039,
        0x0152,
        0x008D,
        0x017D,
        0x008F,
        0x0090,
        0x2018,
        0x2019,
        0x201C,
        0x201D,
        0x2022,
        0x2013,
        0x2014,
        0x02DC,
        0x2122,
        0x0161,
        0x203A,
        0x0153,
        0x009D,
        0x017E,
        0x0178,
    };
    // The table starts at 0x80, so code 0x80 reads entry 0, the euro sign U+20AC.
    if (codigo >= 0x80 && codigo <= 0x9F)
        return QChar(alto[codigo - 0x80]);
    return QChar(char16_t(codigo & 0xFF));
}

namespace {

// Replaces every match of `re` by what `expand` makes of it; a match it refuses (returns
// false) stays as written.
template <typename F>
QString reemplaza(const QString &texto, const QRegularExpression &re, F expand)
{
    QString out;
    qsizetype desde = 0;
    auto it = re.globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        // Copies the text between the last match and this one; what was put in is not searched
        // again in the same pass.
        out += texto.mid(desde, m.capturedStart() - desde);
        QString sustituto;
        if (expand(m, sustituto))
            out += sustituto;
        else
            out += m.captured(0);
        desde = m.capturedEnd();
    }
    out += texto.mid(desde);
    return out;
}

bool cuenta(const QString &s, int &n)
{
    bool ok = false;
    // toInt also fails on a number too large for an int, so a long run of digits is refused and
    // does not wrap.
    n = s.trimmed().toInt(&ok);
    return ok && n >= 0;
}

} // namespace

QString EvaluaSecuencia(QString &texto)
{
    static const QRegularExpression chr(
        QStringLiteral("CHR\\$?\\(\\s*([0-9]+)\\s*\\)"), QRegularExpression::CaseInsensitiveOption);
    // The first alternative lets a closing bracket be the fill character: STRING(3,)) gives three
    // of them. STRING(3,) backtracks to an empty argument, which is refused below.
    static const QRegularExpression string(
        QStringLiteral("STRING\\$?\\(\\s*([0-9]+)\\s*,(\\)|[^)]*)\\)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression space(QStringLiteral("SPACE\\$?\\(\\s*([0-9]+)\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    // A count beyond this is a typing error, not a layout.
    constexpr int kMaxCuenta = 4096;

    // CHR has to go first because it may be the argument of STRING: STRING(40, CHR(45)) becomes
    // STRING(40, -) and then forty hyphens. Otherwise the STRING pattern would end at the bracket
    // that closes CHR.
    QString s = reemplaza(texto, chr, [](const QRegularExpressionMatch &m, QString &out) {
        int n = 0;
        if (!cuenta(m.captured(1), n) || n > 255)
            return false;
        out = QString(CaracterDeCodigo(n));
        return true;
    });
    s.remove(QStringLiteral(" & "));
    s.remove(QStringLiteral(" + "));
    s.remove(u'"');
    s = reemplaza(s, string, [](const QRegularExpressionMatch &m, QString &out) {
        int n = 0;
        if (!cuenta(m.captured(1), n) || n > kMaxCuenta)
            return false;
        const QString arg = m.captured(2);
        const QString limpio = arg.trimmed();
        QChar c;
        // One digit alone is the character itself: STRING(3, 7) gives "777", while STRING(3, 65)
        // gives "AAA".
        if (limpio.size() >= 2 && limpio.front().isDigit()) {
            // A character code, as STRING(40, 45).
            int codigo = 0;
            if (!cuenta(limpio, codigo) || codigo > 255)
                return false;
            c = CaracterDeCodigo(codigo);
        } else if (!limpio.isEmpty()) {
            c = limpio.front();
        } else if (!arg.isEmpty()) {
            c = u' '; // the quoted blank of STRING(n, " ")
        } else {
            return false;
        }
        out = QString(n, c);
        return true;
    });
    s = reemplaza(s, space, [](const QRegularExpressionMatch &m, QString &out) {
        int n = 0;
        if (!cuenta(m.captured(1), n) || n > kMaxCuenta)
            return false;
        out = QString(n, u' ');
        return true;
    });
    texto = s;
    return s;
}

} // namespace kuz::printing
