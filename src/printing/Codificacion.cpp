#include "printing/Codificacion.h"

#include "common/Secuencias.h"
#include "platform/core/Codepage.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <iconv.h>
#include <map>

namespace kuz::printing {

namespace {

// Character to byte for one code page; what is not in it has no entry.
using Inversa = QHash<char32_t, char>;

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
    if (nombre == QLatin1String("CP1252"))
        return &tablas.emplace(nombre, inversaCp1252()).first->second;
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
    return &tablas.emplace(nombre, std::move(inv)).first->second;
}

QByteArray codifica(const QString &texto, const Inversa &inv)
{
    QByteArray out;
    out.reserve(texto.size() + 1);
    for (const char32_t c : texto.toUcs4()) {
        const auto it = inv.constFind(c);
        out += it == inv.constEnd() ? '?' : it.value();
    }
    return out;
}

} // namespace

QByteArray CodificaCp1252(const QString &texto)
{
    static const Inversa inv = inversaCp1252();
    return codifica(texto, inv);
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
    const Inversa *inv = inversa(codigoPagina);
    if (!inv)
        inv = inversa(QStringLiteral("CP850"));
    return codifica(texto, *inv);
}

QByteArray ConvierteOem(QString &texto, const QString &codigoPagina)
{
    QByteArray out = CodificaTexto(texto, codigoPagina);
    out += '\0';
    texto += QChar(u'\0');
    return out;
}

} // namespace kuz::printing
