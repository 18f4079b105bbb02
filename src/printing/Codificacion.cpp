#include "printing/Codificacion.h"

#include "common/Secuencias.h"
#include "platform/core/Codepage.h"
#include "platform/printing/EscPos.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

namespace kuz::printing {

namespace {

// Character to byte for one code page; what is not in it has no entry. The first 256
// characters, nearly all a listing writes, are read from an array.
class Inversa
{
public:
    Inversa() { m_bajos.fill(-1); }

    void insert(char32_t c, char byte)
    {
        if (!contains(c))
            ++m_entradas;
        if (c < m_bajos.size())
            m_bajos[c] = static_cast<unsigned char>(byte);
        else
            m_altos.insert(c, byte);
    }
    bool contains(char32_t c) const
    {
        return c < m_bajos.size() ? m_bajos[c] >= 0 : m_altos.contains(c);
    }
    // The byte of `c`, or "?".
    char byte(char32_t c) const
    {
        if (c < m_bajos.size())
            return m_bajos[c] < 0 ? '?' : char(m_bajos[c]);
        const auto it = m_altos.constFind(c);
        return it == m_altos.constEnd() ? '?' : it.value();
    }
    int size() const { return m_entradas; }

    // Once the page is complete: what a job written in CP1252 needs of it, byte by byte.
    void completa()
    {
        m_asciiIgual = true;
        for (char16_t c = 0x20; c < 0x7F && m_asciiIgual; ++c)
            m_asciiIgual = byte(c) == char(c);
        for (int b = 0; b < 256; ++b)
            m_desde1252[size_t(b)]
                = b < 0x80 ? char(b) : byte(common::CaracterDeCodigo(b).unicode());
    }
    // Every page of a printer writes printable ASCII as itself.
    bool asciiIgual() const { return m_asciiIgual; }
    // The byte of the character CP1252 writes as `b` (bytes below 0x80 as they are).
    char desdeCp1252(quint8 b) const { return m_desde1252[b]; }

private:
    std::array<short, 256> m_bajos;
    QHash<char32_t, char> m_altos;
    int m_entradas = 0;
    bool m_asciiIgual = false;
    std::array<char, 256> m_desde1252 {};
};

Inversa inversaCp1252()
{
    Inversa inv;
    for (int n = 0; n < 256; ++n)
        inv.insert(common::CaracterDeCodigo(n).unicode(), char(n));
    return inv;
}

QString normaliza(const QString &codigoPagina)
{
    return codigoPagina.trimmed().toUpper();
}

bool iconvConoce(const QByteArray &nombre)
{
    iconv_t cd = iconv_open("UTF-8", nombre.constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    iconv_close(cd);
    return true;
}

// The table is read once per code page from the system's converter, byte by byte, so that
// text is then converted per character and no byte is merged or split.
const Inversa *inversa(const QString &codigoPagina)
{
    static QMutex mutex;
    // A map keeps its entries where they are as pages are added.
    static std::map<QString, Inversa> tablas;
    static QSet<QString> desconocidas;
    const QString nombre = normaliza(codigoPagina);
    QMutexLocker lock(&mutex);
    if (const auto it = tablas.find(nombre); it != tablas.end())
        return &it->second;
    if (nombre == QLatin1String("CP1252")) {
        Inversa inv = inversaCp1252();
        inv.completa();
        return &tablas.emplace(nombre, std::move(inv)).first->second;
    }
    if (desconocidas.contains(nombre))
        return nullptr;
    const QByteArray iconvNombre = nombre.toLatin1();
    if (!iconvConoce(iconvNombre)) {
        desconocidas.insert(nombre);
        return nullptr;
    }
    Inversa inv;
    for (int n = 0; n < 256; ++n) {
        const QString c
            = platform::Codepage::decode(QByteArray(1, char(n)), iconvNombre.constData());
        // A byte the page leaves undefined decodes to nothing or to "?"; it stands for no
        // character.
        if (c.size() == 1 && (c.front() != u'?' || n == '?') && !inv.contains(c.front().unicode()))
            inv.insert(c.front().unicode(), char(n));
    }
    // A page of several bytes per character (UTF-8) reads no byte above 127 alone.
    if (inv.size() <= 128) {
        desconocidas.insert(nombre);
        return nullptr;
    }
    inv.completa();
    return &tablas.emplace(nombre, std::move(inv)).first->second;
}

// Read in place, written in place after what `out` holds: a listing encodes thousands of fields.
void anadeCodificado(QByteArray &out, QStringView texto, const Inversa &inv)
{
    const qsizetype antes = out.size();
    out.resize(antes + texto.size());
    char *o = out.data() + antes;
    const char16_t *p = texto.utf16();
    const char16_t *const fin = p + texto.size();
    while (p < fin) {
        char32_t c = *p++;
        if (QChar::isHighSurrogate(c) && p < fin && QChar::isLowSurrogate(*p))
            c = QChar::surrogateToUcs4(char16_t(c), *p++);
        *o++ = inv.byte(c);
    }
    out.truncate(o - out.data());
}

constexpr char16_t kEuro = u'\u20AC';

// A page without the euro (CP850, CP437) writes "EUR" where a "?" would say nothing. The two
// columns more come from the blanks before the amount the sign follows (one is left after what
// precedes them), then from those after the sign (one is left before what follows), so that
// right-aligned amounts keep their columns; only a line with no blanks to spare grows.
QString conEuroLegible(const QString &texto, const Inversa &inv)
{
    if (inv.contains(kEuro) || !texto.contains(QChar(kEuro)))
        return texto;
    QString t;
    t.reserve(texto.size() + 8);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i] != QChar(kEuro)) {
            t += texto[i];
            continue;
        }
        qsizetype falta = 2;
        // Before the amount the sign follows (its last digit at most one blank away): the
        // amount, then the blanks before it.
        qsizetype k = t.size();
        if (k > 0 && t[k - 1] == u' ')
            --k;
        const bool importe = k > 0 && t[k - 1].isDigit();
        while (k > 0 && t[k - 1] != u' ')
            --k;
        qsizetype antes = 0;
        while (importe && k - antes > 0 && t[k - antes - 1] == u' ')
            ++antes;
        const bool alPrincipio = k - antes == 0;
        const qsizetype quitados
            = std::min(falta, alPrincipio ? antes : std::max<qsizetype>(antes - 1, 0));
        t.remove(k - quitados, quitados);
        falta -= quitados;
        qsizetype despues = 0;
        while (i + 1 + despues < texto.size() && texto[i + 1 + despues] == u' ')
            ++despues;
        const bool alFinal = i + 1 + despues == texto.size();
        const qsizetype tomados
            = std::min(falta, alFinal ? despues : std::max<qsizetype>(despues - 1, 0));
        t += QStringLiteral("EUR");
        i += tomados;
    }
    return t;
}

QByteArray codifica(const QString &texto, const Inversa &inv)
{
    QByteArray out;
    anadeCodificado(out, conEuroLegible(texto, inv), inv);
    return out;
}

const Inversa &paginaDeImpresora(const QString &codigoPagina)
{
    const Inversa *inv = inversa(codigoPagina);
    return inv ? *inv : *inversa(QStringLiteral("CP850"));
}

} // namespace

namespace {

const Inversa &cp1252()
{
    static const Inversa inv = inversaCp1252();
    return inv;
}

} // namespace

QByteArray CodificaCp1252(const QString &texto)
{
    return codifica(texto, cp1252());
}

void AnadeCp1252(QByteArray &destino, QStringView texto)
{
    anadeCodificado(destino, texto, cp1252());
}

platform::Result<QByteArray> BytesDeSecuencia(const QString &texto)
{
    const auto r = common::EvaluaSecuencia(texto, common::Lectura::Estricta);
    if (!r)
        return platform::Result<QByteArray>::failureOf(r);
    return CodificaCp1252(*r);
}

bool CodigoPaginaValido(const QString &codigoPagina)
{
    return !codigoPagina.trimmed().isEmpty() && inversa(codigoPagina) != nullptr;
}

QByteArray CodificaTexto(const QString &texto, const QString &codigoPagina)
{
    return codifica(texto, paginaDeImpresora(codigoPagina));
}

QByteArray ConvierteOem(QString &texto, const QString &codigoPagina)
{
    // The text keeps the length of what is written, "EUR" included.
    texto = conEuroLegible(texto, paginaDeImpresora(codigoPagina));
    QByteArray out = CodificaTexto(texto, codigoPagina);
    out += '\0';
    texto += QChar(u'\0');
    return out;
}

QByteArray RecodificaTrabajo(
    const QByteArray &bytes, const QString &desde, const QString &codigoPagina)
{
    const QString origen = normaliza(desde);
    if (origen == normaliza(codigoPagina))
        return bytes;
    const Inversa &destino = paginaDeImpresora(codigoPagina);
    const bool utf8 = origen == QLatin1String("UTF-8");
    const bool cp1252 = origen == QLatin1String("CP1252");
    const QByteArray pagina = origen.toLatin1();
    const auto texto = [&](QByteArrayView trozo) {
        if (trozo.isEmpty())
            return QString();
        if (utf8)
            return QString::fromUtf8(trozo);
        if (cp1252) {
            QString t(trozo.size(), Qt::Uninitialized);
            QChar *o = t.data();
            for (char c : trozo)
                *o++ = common::CaracterDeCodigo(quint8(c));
            return t;
        }
        return platform::Codepage::decode(trozo.toByteArray(), pagina.constData());
    };
    // Every page of a printer writes printable ASCII as itself: a run of it goes over as it is
    // (a listing is mostly that).
    const bool asciiIgual = destino.asciiIgual();
    // A CP1252 job goes over byte by byte, through the page's table: text and line ends in
    // one pass. A run with a euro sign the page lacks is taken again the long way, to widen
    // it into "EUR".
    const bool porTabla = cp1252 && asciiIgual;
    const bool sinEuro = !destino.contains(kEuro);
    QByteArray out;
    out.reserve(bytes.size());
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    const char *datos = bytes.constData();
    while (i < n) {
        qsizetype j = i;
        if (porTabla) {
            const qsizetype antes = out.size();
            out.resize(antes + (n - i));
            char *o = out.data() + antes;
            bool euro = false;
            while (j < n) {
                if (const qsizetype ascii = platform::asciiRun(datos + j, n - j)) {
                    std::memcpy(o, datos + j, size_t(ascii));
                    o += ascii;
                    j += ascii;
                    continue;
                }
                const quint8 b = quint8(datos[j]);
                if (!platform::isEscPosText(b))
                    break;
                euro = euro || b == 0x80;
                *o++ = destino.desdeCp1252(b);
                ++j;
            }
            out.truncate(o - out.data());
            if (euro && sinEuro) {
                out.truncate(antes);
                anadeCodificado(
                    out, conEuroLegible(texto(QByteArrayView(datos + i, j - i)), destino), destino);
            }
        } else {
            bool ascii = asciiIgual;
            while (j < n && platform::isEscPosText(quint8(datos[j]))) {
                ascii = ascii && quint8(datos[j]) < 0x80;
                ++j;
            }
            const QByteArrayView trozo(datos + i, j - i);
            if (ascii)
                out.append(trozo);
            else
                anadeCodificado(out, conEuroLegible(texto(trozo), destino), destino);
        }
        if (j < n) {
            // A command keeps its bytes: its parameters are numbers, not text.
            const qsizetype largo = platform::escPosCommandLength(bytes, j);
            out.append(bytes.constData() + j, largo);
            j += largo;
        }
        i = j;
    }
    return out;
}

} // namespace kuz::printing
