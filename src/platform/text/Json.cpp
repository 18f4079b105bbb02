/*
 * Reads lenient JSON into a tree of ValorJSON nodes, keeps its numbers as decimals instead of
 * binary fractions, and lays JSON text out with line ends and indentation. LeeJSON() runs a Reader
 * over the text; the Reader goes down through readValue(), readObject() and readArray(), and
 * numbers pass through Decimal::parse(). Bad input adds a line to an error text shared by the
 * whole process, which LeeJSON() clears at its start, so ErroresJSON() must be asked before the
 * next read. Objects and lists keep their children in one vector in reading order, and positions
 * handed in by callers count from 1.
 */
#include "platform/text/Json.h"

#include "platform/core/Codepage.h"
#include "platform/core/Paths.h"
#include "platform/text/Sangria.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

namespace kuz::platform {

// ---- Decimal -------------------------------------------------------------------------------

namespace {

using u128 = unsigned __int128;
// A Decimal is mantissa / 10^scale with the sign apart. parse() keeps the mantissa within 96 bits
// and the scale from 0 to 28, so 10^scale and the sums made with it stay well inside 128 bits.
constexpr int kMaxScale = 28;
constexpr int kMaxSignificant = 28;
// 2^96 - 1, the largest mantissa
constexpr u128 kMaxMantissa = (u128(1) << 96) - 1;

// QChar::isDigit() also accepts the digits of other scripts, but the callers subtract '0' or
// narrow to char, so ASCII alone may pass.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

u128 digitsValue(const std::string &digits)
{
    u128 v = 0;
    for (char c : digits)
        v = v * 10 + u128(c - '0');
    return v;
}

// Adds one unit in the last place of a run of decimal digits.
void incrementDigits(std::string &digits)
{
    // Nines turn to zero from the right until another digit takes the carry: 199 becomes 200,
    // while 99 runs out of digits and grows to 100.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

} // namespace

// Works on the digits as text and converts them at the end, so a long input is rounded before it
// meets the 128-bit type. It takes a sign, digits with at most one point and an exponent; ".5" and
// "5." both pass, but blanks are refused, so callers trim first. "12.50" gives digits 1250 and
// power -2, loses its zero and ends as mantissa 125 with scale 1.
bool ValorJSON::Decimal::parse(QStringView t, Decimal &out, QString *reason)
{
    auto fail = [reason](const char *why) {
        if (reason)
            *reason = QString::fromUtf8(why);
        return false;
    };
    const qsizetype n = t.size();
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    std::string digits;
    qint64 fractionDigits = 0;
    bool sawPoint = false;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (isDigit(c)) {
            digits.push_back(char(c.unicode()));
            if (sawPoint)
                ++fractionDigits;
        } else if (c == QLatin1Char('.') && !sawPoint) {
            sawPoint = true;
        } else {
            break;
        }
    }
    if (digits.empty())
        return fail("Número no válido");
    qint64 exponent = 0;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
            negativeExponent = t[i] == QLatin1Char('-');
            ++i;
        }
        if (i >= n || !isDigit(t[i]))
            return fail("Número no válido");
        for (; i < n && isDigit(t[i]); ++i) {
            // Beyond this any value is out of range or zero anyway.
            if (exponent < 1'000'000)
                exponent = exponent * 10 + (t[i].unicode() - '0');
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != n)
        return fail("Número no válido");

    // Leading zeros go first, so that the digit counts below speak of significant digits. From
    // here on out is overwritten: a range failure leaves zero in it, while a syntax failure above
    // left it untouched. Minus zero comes out as plain zero.
    const auto firstNonZero = digits.find_first_not_of('0');
    digits.erase(0, firstNonZero == std::string::npos ? digits.size() : firstNonZero);
    out = Decimal {};
    if (digits.empty())
        return true;
    qint64 power = exponent - fractionDigits; // value = digits x 10^power
    // Removing trailing zeros gives a value one single form, on which operator== relies: 1.5 and
    // 1.50 both end as 15 with scale 1.
    while (digits.back() == '0') {
        digits.pop_back();
        ++power;
    }
    if (power > 0) {
        // Checked before the zeros are appended, so that 1e999999 cannot build a huge string: 1
        // digit plus 999999 is over 29. 1e28 has 1 + 28 = 29 and goes on.
        if (qint64(digits.size()) + power > 29)
            return fail("Número fuera de intervalo");
        digits.append(size_t(power), '0');
        power = 0;
    }
    qint64 scale = -power;
    // Drops the last k digits in one rounding (half away from zero).
    auto roundOff = [&](qint64 k) {
        if (k <= 0)
            return;
        scale -= k;
        // When k exceeds the digit count, the value is under a tenth of the last place kept, which
        // is zero. When k equals the count, the first digit still decides: 5e-29 has scale 29,
        // loses one digit and rounds up to 1 at scale 28.
        if (k > qint64(digits.size())) {
            digits = "0";
            return;
        }
        const bool up = digits[digits.size() - size_t(k)] >= '5';
        digits.erase(digits.size() - size_t(k));
        if (digits.empty())
            digits = "0";
        if (up)
            incrementDigits(digits);
        // A carry can make new trailing zeros, which must go to keep the single form: 0.99... with
        // 29 nines rounds to a 1 with 28 zeros at scale 28 and shrinks to 1 at scale 0.
        while (digits.size() > 1 && scale > 0 && digits.back() == '0') {
            digits.pop_back();
            --scale;
        }
    };
    // Takes the larger of two cuts: the one that brings the scale down to 28, and the one that
    // brings the digits down to 28 without touching the integer part. Twelve integer digits with
    // 20 decimals are 32 digits, so max(-8, min(4, 20)) drops 4.
    roundOff(std::max<qint64>(
        scale - kMaxScale, std::min<qint64>(qint64(digits.size()) - kMaxSignificant, scale)));
    auto tooBig = [&] {
        return digits.size() > 29 || (digits.size() == 29 && digitsValue(digits) > kMaxMantissa);
    };
    // An integer over 2^96 - 1 has no decimals left to drop and is refused:
    // 79228162514264337593543950335 passes and the next integer fails.
    while (tooBig()) {
        if (scale == 0)
            return fail("Número fuera de intervalo");
        roundOff(1);
    }
    if (digits == "0")
        return true;
    out.mantissa = digitsValue(digits);
    out.scale = int(scale);
    out.negative = negative;
    return true;
}

QString ValorJSON::Decimal::toString(QChar point) const
{
    std::string digits;
    u128 v = mantissa;
    do {
        digits.insert(digits.begin(), char('0' + int(v % 10)));
        v /= 10;
    } while (v != 0);
    if (scale > 0) {
        // Zeros are put in front until one digit stands before the point: mantissa 5 with scale 3
        // becomes 0005 and then 0.005.
        if (int(digits.size()) <= scale)
            digits.insert(0, size_t(scale + 1 - int(digits.size())), '0');
        digits.insert(digits.size() - size_t(scale), 1, '.');
    }
    QString text = QString::fromLatin1(digits.data(), qsizetype(digits.size()));
    if (scale > 0)
        text.replace(QLatin1Char('.'), point);
    if (negative && mantissa != 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

double ValorJSON::Decimal::toDouble() const
{
    return toString().toDouble();
}

bool ValorJSON::Decimal::operator==(const Decimal &o) const
{
    // Zero equals zero whatever its scale and sign. Other values are compared part by part and not
    // brought to one scale, which suits the results of parse(); a hand-made 150 with scale 2 would
    // differ from 15 with scale 1.
    if (mantissa == 0 && o.mantissa == 0)
        return true;
    return mantissa == o.mantissa && scale == o.scale && negative == o.negative;
}

// ---- ValorJSON -----------------------------------------------------------------------------

ValorJSON ValorJSON::make(Tipo tipo)
{
    auto node = std::make_shared<Node>();
    node->tipo = tipo;
    return ValorJSON(std::move(node));
}

// Null and the two flags never change once made: one node each serves every document, so a
// long list of them (or of bad literals, read as false) costs no allocation per item.
ValorJSON ValorJSON::nulo()
{
    static const ValorJSON kNulo = make(Tipo::Nulo);
    return kNulo;
}

ValorJSON ValorJSON::logico(bool value)
{
    static const ValorJSON kLogicos[2] = { [] {
                                              ValorJSON v = make(Tipo::Logico);
                                              v.m_node->flag = false;
                                              return v;
                                          }(),
        [] {
            ValorJSON v = make(Tipo::Logico);
            v.m_node->flag = true;
            return v;
        }() };
    return kLogicos[value ? 1 : 0];
}

ValorJSON ValorJSON::numero(const Decimal &value)
{
    ValorJSON v = make(Tipo::Numero);
    v.m_node->number = value;
    return v;
}

ValorJSON ValorJSON::texto(const QString &value)
{
    ValorJSON v = make(Tipo::Texto);
    v.m_node->text = value;
    return v;
}

ValorJSON ValorJSON::objeto()
{
    return make(Tipo::Objeto);
}

ValorJSON ValorJSON::lista()
{
    return make(Tipo::Lista);
}

int ValorJSON::Count() const
{
    return isObject() || isArray() ? int(m_node->members.size()) : 0;
}

namespace {
// Up to this many members an object is searched in order: a folio's dozen members cost less
// compared one by one than hashed each time a list of a thousand of them is read.
constexpr size_t kMiembrosSinIndice = 16;
}

// The index is either empty or holds every member, an invariant that add() keeps; while it is
// empty the members are searched in order. The result is a position from 0, or -1 when the key is
// absent.
int ValorJSON::Node::posicion(const QString &key) const
{
    if (index.isEmpty()) {
        for (size_t i = 0; i < members.size(); ++i)
            if (members[i].first == key)
                return int(i);
        return -1;
    }
    return index.value(key, -1);
}

int ValorJSON::Node::posicion(QUtf8StringView key) const
{
    if (!index.isEmpty())
        return index.value(key.toString(), -1);
    // The keys written in the code are plain ASCII, compared as Latin-1 at full speed.
    const bool ascii = std::all_of(
        key.begin(), key.end(), [](auto c) { return static_cast<unsigned char>(c) < 0x80; });
    const QLatin1StringView latin1(key.data(), key.size());
    for (size_t i = 0; i < members.size(); ++i)
        if (ascii ? members[i].first == latin1 : QAnyStringView::equal(members[i].first, key))
            return int(i);
    return -1;
}

ValorJSON ValorJSON::operator[](const QString &key) const
{
    if (!isObject())
        return {};
    const int i = m_node->posicion(key);
    return i < 0 ? ValorJSON() : m_node->members[size_t(i)].second;
}

ValorJSON ValorJSON::operator[](const char *key) const
{
    if (!isObject())
        return {};
    const int i = m_node->posicion(QUtf8StringView(key));
    return i < 0 ? ValorJSON() : m_node->members[size_t(i)].second;
}

bool ValorJSON::contains(const QString &key) const
{
    return isObject() && m_node->posicion(key) >= 0;
}

QStringList ValorJSON::keys() const
{
    QStringList result;
    if (isObject()) {
        for (const auto &m : m_node->members)
            result.append(m.first);
    }
    return result;
}

std::pair<QString, ValorJSON> ValorJSON::member(int position) const
{
    if (!isObject() || position < 1 || position > Count())
        return {};
    return m_node->members[size_t(position - 1)];
}

ValorJSON ValorJSON::item(int position, bool *ok) const
{
    const bool inRange = isArray() && position >= 1 && position <= Count();
    if (ok)
        *ok = inRange;
    return inRange ? m_node->members[size_t(position - 1)].second : ValorJSON();
}

namespace {
// The first member makes room for a few: growing one at a time would allocate again at the
// second, third and fifth member of every object read.
void reservaMiembros(std::vector<std::pair<QString, ValorJSON>> &members)
{
    if (members.capacity() == 0)
        members.reserve(8);
}
} // namespace

bool ValorJSON::add(QString key, ValorJSON value)
{
    // A duplicate key is refused and the first value stays; readObject() turns the refusal into an
    // error line and ends that object.
    if (!isObject() || m_node->posicion(key) >= 0)
        return false;
    auto &members = m_node->members;
    reservaMiembros(members);
    members.emplace_back(std::move(key), std::move(value));
    // The index comes into being with the 17th member, when all are entered at once, and from then
    // on takes each new one. The key is read back from the vector because the parameter was moved
    // from.
    if (!m_node->index.isEmpty()) {
        m_node->index.insert(members.back().first, int(members.size() - 1));
    } else if (members.size() > kMiembrosSinIndice) {
        for (size_t i = 0; i < members.size(); ++i)
            m_node->index.insert(members[i].first, int(i));
    }
    return true;
}

void ValorJSON::append(ValorJSON value)
{
    if (!isArray())
        return;
    reservaMiembros(m_node->members);
    m_node->members.emplace_back(QString(), std::move(value));
}

bool ValorJSON::toBool() const
{
    return isBool() && m_node->flag;
}

ValorJSON::Decimal ValorJSON::toDecimal() const
{
    return isNumber() ? m_node->number : Decimal {};
}

// Numbers convert, and so do texts that parse as numbers; other kinds give 0 with ok false.
// Decimals round half away from zero: 2.5 is mantissa 25 with scale 1, so 25 / 10 leaves 2 and
// rest 5, and 5 * 2 >= 10 makes it 3; -2.5 gives -3.
qint64 ValorJSON::toLongLong(bool *ok) const
{
    Decimal d;
    bool valid = false;
    if (isNumber()) {
        d = m_node->number;
        valid = true;
    } else if (isText()) {
        valid = Decimal::parse(QStringView(m_node->text).trimmed(), d);
    }
    u128 whole = d.mantissa;
    if (valid && d.scale > 0) {
        u128 divisor = 1;
        for (int i = 0; i < d.scale; ++i)
            divisor *= 10;
        const u128 rest = whole % divisor;
        whole /= divisor;
        if (rest * 2 >= divisor)
            ++whole;
    }
    // A negative value may reach 2^63, one more than a positive one, so that the lowest qint64
    // still converts.
    const u128 limit = d.negative ? u128(1) << 63 : (u128(1) << 63) - 1;
    valid = valid && whole <= limit;
    if (ok)
        *ok = valid;
    if (!valid)
        return 0;
    return d.negative ? qint64(-whole) : qint64(whole);
}

int ValorJSON::toInt(bool *ok) const
{
    bool valid = false;
    const qint64 v = toLongLong(&valid);
    // The rounding in toLongLong() comes before this range test: 2147483647.4 fits an int and
    // 2147483647.5 does not.
    valid = valid && v >= INT_MIN && v <= INT_MAX;
    if (ok)
        *ok = valid;
    return valid ? int(v) : 0;
}

double ValorJSON::toDouble(bool *ok) const
{
    bool valid = false;
    double v = 0;
    if (isNumber()) {
        v = m_node->number.toDouble();
        valid = true;
    } else if (isText()) {
        Decimal d;
        valid = Decimal::parse(QStringView(m_node->text).trimmed(), d);
        v = valid ? d.toDouble() : 0;
    }
    if (ok)
        *ok = valid;
    return v;
}

QString ValorJSON::toString() const
{
    switch (tipo()) {
    case Tipo::Texto:
        return m_node->text;
    case Tipo::Numero:
        return m_node->number.toString();
    case Tipo::Logico:
        return m_node->flag ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return {};
    }
}

// ---- Reader --------------------------------------------------------------------------------

namespace {

QString g_errores;
int g_lineas = 0;
int g_lineasOmitidas = 0;

// Deeper input is absurd; it is cut instead of exhausting the stack.
constexpr int kMaxDepth = 512;
// An error line quotes at most this much of the text that follows; the error text keeps at
// most this many lines. Work and memory then stay in proportion to the input.
constexpr qsizetype kMaxCita = 60;
constexpr int kMaxLineas = 100;

const QString kCrLf = QStringLiteral("\r\n");

// Reads forward over one text with m_p as the current position, which the read methods share and
// move on past what they take. It holds a reference to the text, and m_claves holds views into it,
// so the text must outlive the Reader unchanged. The grammar is loose: commas may be missing and
// keys may go without quotes.
class Reader
{
public:
    explicit Reader(const QString &text)
        : m_s(text)
        , m_n(text.size())
    { }

    // The root must be an object or a list. Reading stops at its closing bracket, and text after
    // it is not looked at.
    ValorJSON root()
    {
        skipBlanks();
        if (cur() == QLatin1Char('{'))
            return readObject();
        if (cur() == QLatin1Char('['))
            return readArray();
        g_errores = QStringLiteral("Invalid JSON");
        return {};
    }

private:
    struct Read
    {
        ValorJSON value;
        QString failure; // a conversion failure, reported by the enclosing level
        bool moved = false;
    };

    bool atEnd() const { return m_p >= m_n; }
    QChar cur() const { return m_p < m_n ? m_s[m_p] : QChar(); }
    QString position() const { return QString::number(m_p + 1); }
    static void addLine(const QString &line)
    {
        if (g_lineas >= kMaxLineas) {
            ++g_lineasOmitidas;
            return;
        }
        ++g_lineas;
        g_errores += line + kCrLf;
    }
    // True, counting the line as left out, when the error text holds all it may: the caller
    // then does not build the line.
    static bool lineasLlenas()
    {
        if (g_lineas < kMaxLineas)
            return false;
        ++g_lineasOmitidas;
        return true;
    }
    static QString cut(const QString &text)
    {
        return text.size() > kMaxCita ? text.left(kMaxCita) + QStringLiteral("...") : text;
    }
    // The text from the current position, cut for an error line.
    QString rest() const
    {
        const QString cita = m_s.mid(m_p, kMaxCita);
        return m_n - m_p > kMaxCita ? cita + QStringLiteral("...") : cita;
    }

    void skipBlanks()
    {
        bool marker = false, comment = false, block = false;
        for (; m_p < m_n; ++m_p) {
            const QChar c = m_s[m_p];
            switch (c.unicode()) {
            case '\r':
            case '\n':
                if (!block)
                    marker = comment = false;
                break;
            case ' ':
            case '\t':
            case '(':
            case ')':
                break;
            case '/':
                if (block) {
                    if (marker)
                        marker = comment = block = false;
                } else if (marker) {
                    marker = false;
                    comment = true;
                } else {
                    marker = true;
                    comment = block = false;
                }
                break;
            case '*':
                if (marker) {
                    marker = false;
                    comment = block = true;
                } else {
                    marker = true;
                }
                break;
            default:
                if (!comment)
                    return;
            }
        }
    }

    ValorJSON readObject()
    {
        ValorJSON object = ValorJSON::objeto();
        ++m_p;
        for (;;) {
            if (m_aborted)
                return object;
            skipBlanks();
            if (cur() == QLatin1Char('}')) {
                ++m_p;
                return object;
            }
            // A comma is skipped when there is one but not demanded, so {a:1 b:2} reads as two
            // members.
            if (cur() == QLatin1Char(',')) {
                ++m_p;
                skipBlanks();
            } else if (atEnd()) {
                addLine(QStringLiteral("Missing '}': ") + m_s.right(20));
                return object;
            }
            QString key = readKey();
            Read r = readValue();
            if (m_aborted)
                return object;
            if (!r.failure.isEmpty()) {
                addLine(r.failure + QStringLiteral(": ") + cut(key));
                return object;
            }
            if (!object.add(key, std::move(r.value))) {
                addLine(QStringLiteral("La clave ya existe: ") + cut(key));
                return object;
            }
        }
    }

    ValorJSON readArray()
    {
        ValorJSON list = ValorJSON::lista();
        ++m_p;
        for (;;) {
            if (m_aborted)
                return list;
            skipBlanks();
            if (cur() == QLatin1Char(']')) {
                ++m_p;
                return list;
            }
            if (cur() == QLatin1Char(',')) {
                ++m_p;
                skipBlanks();
            } else if (atEnd()) {
                addLine(QStringLiteral("Missing ']': ") + m_s.right(20));
                return list;
            }
            Read r = readValue();
            if (m_aborted)
                return list;
            if (!r.failure.isEmpty()) {
                addLine(r.failure + QStringLiteral(": ") + m_s.mid(m_p, 20));
                return list;
            }
            const bool movido = r.moved;
            list.append(std::move(r.value));
            // An invalid literal leaves the position where it was, and the list would read
            // it again for ever: its letters are passed over after its error line.
            if (!movido)
                skipLetters();
        }
    }

    // With "[tru, 1]" this passes "tru" after its error line, so the list gets false and then 1.
    void skipLetters()
    {
        while (m_p < m_n && m_s[m_p].isLetter())
            ++m_p;
    }

    // A key read whole from one quoted run and its colon, the usual form: the same key text of
    // every object of a list is one shared string, not one made per object.
    std::optional<QString> readPlainKey()
    {
        const QChar quote = cur();
        if (quote != QLatin1Char('"') && quote != QLatin1Char('\''))
            return std::nullopt;
        qsizetype end = m_p + 1;
        // A blank, a backslash or the other kind of quote ends the run. The function then gives up
        // with m_p unmoved, and readKey() reads the same key character by character.
        while (end < m_n && m_s[end] != quote && m_s[end] != QLatin1Char('\\')
            && m_s[end] != QLatin1Char('\r') && m_s[end] != QLatin1Char('\n')
            && m_s[end] != QLatin1Char('\t') && m_s[end] != QLatin1Char(' ')
            && m_s[end] != QLatin1Char('"') && m_s[end] != QLatin1Char('\''))
            ++end;
        // There must be room for a colon behind the closing quote. For "ab": starting at 0, end is
        // 3, the view covers positions 1 and 2, and m_p moves to 5, past the colon.
        if (end >= m_n - 1 || m_s[end] != quote || m_s[end + 1] != QLatin1Char(':'))
            return std::nullopt;
        const QStringView texto = QStringView(m_s).mid(m_p + 1, end - m_p - 1);
        m_p = end + 2;
        auto it = m_claves.constFind(texto);
        if (it == m_claves.cend())
            it = m_claves.insert(texto, texto.toString());
        return *it;
    }

    // Also takes keys without quotes: characters gather until a colon outside quotes, while a
    // colon inside them belongs to the key. A closing quote must be followed by a colon, blanks
    // aside; otherwise an error line is added and the caller reads the value from there.
    QString readKey()
    {
        skipBlanks();
        if (auto key = readPlainKey())
            return *key;
        QString key;
        bool doubleQuote = false, apostrophe = false;
        while (!atEnd()) {
            const QChar c = m_s[m_p];
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                bool &flag = c == QLatin1Char('"') ? doubleQuote : apostrophe;
                flag = !flag;
                ++m_p;
                if (!flag) {
                    skipBlanks();
                    if (cur() != QLatin1Char(':')) {
                        addLine(QStringLiteral("Invalid Key at position ") + position()
                            + QStringLiteral(" : ") + cut(key));
                        return key;
                    }
                }
                continue;
            }
            ++m_p;
            switch (c.unicode()) {
            case ':':
                if (!doubleQuote && !apostrophe)
                    return key;
                key += c;
                break;
            case '\r':
            case '\n':
            case '\t':
            case ' ':
                break;
            default:
                key += c;
            }
        }
        return key;
    }

    Read readValue()
    {
        skipBlanks();
        const qsizetype start = m_p;
        Read r;
        switch (cur().unicode()) {
        case '{':
        case '[':
            // The root is level 1, so 512 levels can be open at once. The test stands before the
            // recursive call, which is what bounds the stack; m_aborted then makes the open levels
            // return what they have without further lines.
            if (m_depth >= kMaxDepth) {
                addLine(QStringLiteral("Demasiados niveles de anidamiento en la posición ")
                    + position());
                m_aborted = true;
                return r;
            }
            ++m_depth;
            r.value = cur() == QLatin1Char('{') ? readObject() : readArray();
            --m_depth;
            break;
        case '"':
        case '\'':
            r.value = ValorJSON::texto(readText());
            break;
        case 't':
        case 'f':
            r.value = ValorJSON::logico(readFlag());
            break;
        case 'n':
            r.value = readNull();
            break;
        default:
            r = readNumber();
        }
        r.moved = m_p != start;
        return r;
    }

    // A text with no closing quote runs to the end of the input and gets no error line here; the
    // enclosing object or list is left to meet the end. Line ends inside the quotes are kept.
    QString readText()
    {
        const QChar quote = m_s[m_p++];
        // A plain string: a builder would fill a whole chunk for each short text.
        QString text;
        while (!atEnd()) {
            // Plain characters are taken as one run.
            qsizetype end = m_p;
            while (end < m_n && m_s[end] != quote && m_s[end] != QLatin1Char('\\'))
                ++end;
            if (end > m_p)
                text += QStringView(m_s).mid(m_p, end - m_p);
            m_p = end;
            if (atEnd())
                break;
            if (m_s[m_p] == quote) {
                ++m_p;
                break;
            }
            ++m_p; // the backslash
            if (atEnd())
                break;
            const QChar e = m_s[m_p++];
            switch (e.unicode()) {
            case 'b':
                text += QChar(8);
                break;
            case 'f':
                text += QChar(12);
                break;
            case 'n':
                text += QChar(10);
                break;
            case 'r':
                text += QChar(13);
                break;
            case 't':
                text += QChar(9);
                break;
            case 'u': {
                const QString hex = m_s.mid(m_p, 4);
                ushort unit = 0;
                for (QChar h : hex) {
                    const int d = QStringLiteral("0123456789abcdef").indexOf(h.toLower());
                    if (d < 0)
                        break;
                    unit = ushort(unit * 16 + d);
                }
                text += QChar(unit);
                m_p += hex.size();
                break;
            }
            default: // quotes, backslash, slash, and any other character stand for themselves
                text += e;
            }
        }
        return text;
    }

    bool readFlag()
    {
        if (QStringView(m_s).mid(m_p, 4) == QLatin1String("true")) {
            m_p += 4;
            return true;
        }
        if (QStringView(m_s).mid(m_p, 5) == QLatin1String("false")) {
            m_p += 5;
            return false;
        }
        // Asked before the line is built, so that a long list of bad literals does not make a
        // quotation for each. The bad literal reads as false and m_p stays put, which readValue()
        // reports through moved.
        if (lineasLlenas())
            return false;
        addLine(QStringLiteral("Invalid Boolean at position ") + position() + QStringLiteral(" : ")
            + rest());
        return false;
    }

    ValorJSON readNull()
    {
        if (QStringView(m_s).mid(m_p, 4) == QLatin1String("null")) {
            m_p += 4;
            return ValorJSON::nulo();
        }
        if (lineasLlenas())
            return {};
        addLine(QStringLiteral("Invalid null value at position ") + position()
            + QStringLiteral(" : ") + rest());
        return {};
    }

    Read readNumber()
    {
        static const QString kNumberChars = QStringLiteral("+-0123456789.eE");
        const qsizetype start = m_p;
        // Takes the longest run of number characters and leaves their order to parse(): "1-2" is
        // one run and is refused as a whole. A character that begins no value gives an empty run,
        // which parse() refuses too.
        while (m_p < m_n && kNumberChars.contains(m_s[m_p]))
            ++m_p;
        Read r;
        if (atEnd())
            return r; // a number running into the end of the text is not converted
        ValorJSON::Decimal d;
        QString reason;
        if (ValorJSON::Decimal::parse(QStringView(m_s).mid(start, m_p - start), d, &reason))
            r.value = ValorJSON::numero(d);
        else
            r.failure = reason;
        return r;
    }

    const QString &m_s;
    const qsizetype m_n;
    QHash<QStringView, QString> m_claves; // views into m_s
    qsizetype m_p = 0;
    int m_depth = 1;
    bool m_aborted = false;
};

} // namespace

ValorJSON LeeJSON(const QString &texto)
{
    g_errores.clear();
    g_lineas = 0;
    g_lineasOmitidas = 0;
    Reader reader(texto);
    ValorJSON root = reader.root();
    if (g_lineasOmitidas > 0)
        g_errores += QStringLiteral("Se omiten %1 errores más").arg(g_lineasOmitidas) + kCrLf;
    return root;
}

QString ErroresJSON()
{
    return g_errores;
}

// A missing, hidden or unreadable file gives an empty text, just as an empty file does. The name
// is tried as written first, and searched for without regard to case when that finds nothing.
QString LeeFicheroTexto(const QString &ruta)
{
    if (ruta.isEmpty())
        return {};
    QFileInfo info(Paths::map(ruta));
    if (!info.exists())
        info = QFileInfo(Paths::findCaseInsensitive(info.absolutePath(), info.fileName()));
    // Only an ordinary file counts, as the directory lookup sees it.
    if (!info.isFile() || info.isHidden())
        return {};
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return platform::Codepage::decode(file.readAll(), "CP1252");
}

QString FormateaJSON(const QString &texto)
{
    QString in = texto;
    in.remove(QLatin1Char('\r'));
    in.remove(QLatin1Char('\n'));
    QString out;
    out.reserve(in.size() * 2);
    int depth = 0;
    bool inQuote = false;
    auto indent = [&out, &depth] { out += Sangria(depth); };
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in[i];
        // The opening quote turns inQuote on and is copied just below; the closing one turns it
        // off and is copied by the default case. Between them brackets, commas and colons go out
        // as they are.
        if (c == QLatin1Char('"') && (i == 0 || in[i - 1] != QLatin1Char('\\')))
            inQuote = !inQuote;
        if (inQuote) {
            out += c;
            continue;
        }
        switch (c.unicode()) {
        case '{':
        case '[':
            out += c;
            out += kCrLf;
            ++depth;
            indent();
            break;
        case '}':
        case ']':
            --depth;
            if (!out.endsWith(kCrLf))
                out += kCrLf;
            indent();
            out += c;
            break;
        case ',':
            out += c;
            out += kCrLf;
            indent();
            break;
        case ':':
            out += QStringLiteral(": ");
            break;
        case ' ':
            // A space right before a colon is dropped, so "a" :1 comes out as "a": 1.
            if (i + 1 < in.size() && in[i + 1] == QLatin1Char(':'))
                break;
            out += c;
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace kuz::platform
