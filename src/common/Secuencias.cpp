/*
 * Turns the stored text of printer control sequences into characters or bytes. `SecuenciaTamano`
 * fills in a template, `EvaluaSecuencia` expands the result through an `Evaluador` that rewrites
 * its own copy of the text one keyword at a time, and `DecodificaSecuencia` reads the separate
 * form made of decimal codes. Numbers in both forms pass through the same strict parser, and
 * `CaracterDeCodigo` gives the character for each code in an expression.
 */
#include "common/Secuencias.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <utility>

namespace kuz::common {

// Only 0x80 to 0x9F need the table, since the other CP1252 bytes have the same number in Unicode:
// 0x80 takes entry 0, U+20AC, while 0xE9 becomes U+00E9 directly.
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
    if (codigo >= 0x80 && codigo <= 0x9F)
        return QChar(alto[codigo - 0x80]);
    // The mask keeps the low byte of a code out of range: 321 gives 65.
    return QChar(char16_t(codigo & 0xFF));
}

namespace {

// A count beyond this is a typing error, not a layout.
constexpr int kMaxCuenta = 4096;

// A whole number in decimal, blanks around it allowed, a sign in front.
bool entero(QStringView texto, int &n)
{
    texto = texto.trimmed();
    qsizetype i = 0;
    bool negativo = false;
    if (!texto.isEmpty() && (texto[0] == u'-' || texto[0] == u'+')) {
        negativo = texto[0] == u'-';
        i = 1;
    }
    // Blank text or a sign alone is no number; `n` keeps its old value on each failure.
    if (i == texto.size())
        return false;
    qint64 v = 0;
    for (; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        // The ceiling of 2^40 keeps the next multiplication by ten inside 64 bits however many
        // digits follow. It lies above INT_MAX, so a huge number ends clamped to the int limit and
        // the range checks of `codigo` and `cuenta` refuse it.
        v = std::min<qint64>(v * 10 + (c - u'0'), qint64(1) << 40);
    }
    n = int(std::clamp<qint64>(negativo ? -v : v, INT_MIN, INT_MAX));
    return true;
}

bool codigo(QStringView texto, int &n)
{
    return entero(texto, n) && n >= 0 && n <= 255;
}

bool cuenta(QStringView texto, int &n)
{
    return entero(texto, n) && n >= 0 && n <= kMaxCuenta;
}

// Holds the text being rewritten and, after a strict failure, the piece that caused it. An object
// serves one evaluation: `evalua` first, then `resultado` or `fallo`.
class Evaluador
{
public:
    Evaluador(const QString &texto, Lectura lectura)
        : m_s(texto)
        , m_estricta(lectura == Lectura::Estricta)
    { }

    bool evalua()
    {
        // The order matters. A piece ends at its first ")", so an inner CHR must be gone before
        // STRING is read: in the tolerant reading «STRING(2, CHR(65))» becomes «STRING(2, A)» and
        // then «AA». Joins and quotes go before STRING and SPACE are expanded, so the blanks these
        // produce are not taken for part of a join.
        return pasada(u"CHR(", false, &Evaluador::chr) && pasada(u"CHR$(", false, &Evaluador::chr)
            && quitaUniones() && pasada(u"STRING(", true, &Evaluador::string)
            && pasada(u"STRING$(", true, &Evaluador::string)
            && pasada(u"SPACE(", true, &Evaluador::space)
            && pasada(u"SPACE$(", true, &Evaluador::space);
    }

    const QString &resultado() const { return m_s; }
    const QString &fallo() const { return m_fallo; }

private:
    using Expande = bool (Evaluador::*)(QStringView argumento, qsizetype &cierre, QString &out);

    // One keyword in turn: a piece runs from the keyword to the first ")" after it. The
    // search goes on where the replaced piece began, so that what the replacement forms with
    // the following text is read too.
    bool pasada(QStringView clave, bool sinCierreFalla, Expande expande)
    {
        qsizetype desde = 0;
        for (;;) {
            const qsizetype at = m_s.indexOf(clave, desde, Qt::CaseInsensitive);
            if (at < 0)
                return true;
            const qsizetype arg = at + clave.size();
            qsizetype cierre = m_s.indexOf(u')', arg);
            if (cierre < 0) {
                if (sinCierreFalla && m_estricta) {
                    m_fallo = m_s.mid(at);
                    return false;
                }
                return true;
            }
            QString out;
            // The argument is a view into `m_s`, so the expanding method must write to `out` and
            // leave `m_s` alone. It may move `cierre` forward to take in more of the text.
            if (!(this->*expande)(QStringView(m_s).mid(arg, cierre - arg), cierre, out)) {
                if (m_estricta) {
                    m_fallo = m_s.mid(at, cierre - at + 1);
                    return false;
                }
                // One step past the start is enough to avoid finding the same piece for ever, and
                // a keyword inside the rejected piece can still be found.
                desde = at + 1;
                continue;
            }
            m_s.replace(at, cierre - at + 1, out);
            // Staying at the same place reads what the replacement completes: «CHR(67)HR(65)»
            // becomes «CHR(65)» and then «A».
            desde = at;
        }
    }

    bool chr(QStringView argumento, qsizetype &, QString &out)
    {
        int n = 0;
        if (!codigo(argumento, n))
            return false;
        out = QString(CaracterDeCodigo(n));
        return true;
    }

    bool space(QStringView argumento, qsizetype &, QString &out)
    {
        int n = 0;
        if (!cuenta(argumento, n))
            return false;
        out = QString(n, u' ');
        return true;
    }

    // A quoted character stands for itself and a bare number is a code: «STRING(3,"5")» gives
    // «555», «STRING(3,65)» gives «AAA». The quoted case is tested first, otherwise a quoted digit
    // could not be told from a code.
    bool string(QStringView argumento, qsizetype &cierre, QString &out)
    {
        const qsizetype coma = argumento.indexOf(u',');
        int n = 0;
        if (coma < 0 || !cuenta(argumento.left(coma), n))
            return false;
        const QStringView parte = argumento.mid(coma + 1);
        const QStringView limpia = parte.trimmed();
        QChar c;
        int cod = 0;
        if (limpia.startsWith(u'"')) {
            if (limpia.size() < 3)
                return false; // an empty quoted character
            c = limpia[1];
        } else if (codigo(limpia, cod)) {
            c = CaracterDeCodigo(cod);
        } else if (m_estricta) {
            return false;
        } else if (!limpia.isEmpty()) {
            // Only the first character counts; the rest of the argument is dropped.
            c = limpia.front(); // typed by hand: STRING(2, *)
        } else if (parte.isEmpty() && cierre + 1 < m_s.size() && m_s[cierre + 1] == u')') {
            c = u')'; // STRING(3,)) repeats the bracket
            ++cierre;
        } else {
            return false;
        }
        out = QString(n, c);
        return true;
    }

    // Joins and quotes go wherever they stand; only the quotes around the character of a
    // STRING piece stay for its pass.
    // also ReemplazaTexto
    bool quitaUniones()
    {
        m_s.remove(QStringLiteral(" & "));
        m_s.remove(QStringLiteral(" + "));
        // Positions of the quotes to keep. They are taken once the joins are gone and stay valid
        // because `m_s` is not changed again until the filtered copy replaces it.
        QList<qsizetype> guardadas;
        static const QRegularExpression clave(
            QStringLiteral("STRING\\$?\\("), QRegularExpression::CaseInsensitiveOption);
        auto it = clave.globalMatch(m_s);
        while (it.hasNext()) {
            const auto m = it.next();
            const qsizetype cierre = m_s.indexOf(u')', m.capturedEnd());
            // With no ")" after this keyword there is none after the later ones either, so the
            // search ends.
            if (cierre < 0)
                break;
            const qsizetype coma = m_s.indexOf(u',', m.capturedEnd());
            // A comma beyond the bracket belongs to the text that follows, not to this piece.
            if (coma < 0 || coma > cierre)
                continue;
            qsizetype i = coma + 1, j = cierre - 1;
            while (i <= j && m_s[i].isSpace())
                ++i;
            while (j >= i && m_s[j].isSpace())
                --j;
            if (i <= j && m_s[i] == u'"') {
                guardadas << i;
                if (j > i && m_s[j] == u'"')
                    guardadas << j;
            }
        }
        QString out;
        out.reserve(m_s.size());
        for (qsizetype i = 0; i < m_s.size(); ++i) {
            if (m_s[i] != u'"' || guardadas.contains(i))
                out += m_s[i];
        }
        m_s = out;
        return true;
    }

    QString m_s;
    QString m_fallo;
    bool m_estricta;
};

} // namespace

platform::Result<QString> EvaluaSecuencia(const QString &texto, Lectura lectura)
{
    Evaluador e(texto, lectura);
    if (!e.evalua())
        return platform::Result<QString>::failure(
            QStringLiteral("No se puede evaluar «%1» en la secuencia «%2»").arg(e.fallo(), texto));
    return e.resultado();
}

QString EvaluaSecuencia(QString &texto)
{
    // No step of the tolerant reading returns false, so `value()` can be taken without a test.
    texto = EvaluaSecuencia(std::as_const(texto), Lectura::Tolerante).value();
    return texto;
}

platform::Result<QByteArray> DecodificaSecuencia(QString &texto)
{
    texto = texto.trimmed();
    QByteArray out;
    // Blank text means zero bytes and succeeds; splitting it would give one empty part, which the
    // loop refuses.
    if (texto.isEmpty())
        return out;
    // Each code but the last takes at least two characters with its blank, so this room holds all
    // the bytes.
    out.reserve(texto.size() / 2 + 1);
    for (const QStringView parte : QStringView(texto).split(u' ')) {
        int n = 0;
        // Blanks are the separators: a code with one around it is two blanks in a row.
        if (parte.isEmpty() || parte.trimmed().size() != parte.size() || !codigo(parte, n))
            return platform::Result<QByteArray>::failure(
                QStringLiteral("Código no válido en la secuencia «%1»").arg(texto));
        out += char(n);
    }
    return out;
}

QString SecuenciaTamano(const QString &plantilla, int modo)
{
    if (plantilla.trimmed().isEmpty())
        return QString();
    // Only the first "~" is filled in: «CHR(~)» with 17 gives «CHR(17)».
    const qsizetype at = plantilla.indexOf(u'~');
    if (at < 0)
        return plantilla;
    return plantilla.left(at) + QString::number(modo) + plantilla.mid(at + 1);
}

} // namespace kuz::common
