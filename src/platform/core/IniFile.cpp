/*
 * Turns the text of an initialisation file into two views: the raw lines, and the entries cut from
 * them. Reading goes from load() to parse(), after which the lookups scan the entries in file
 * order. write() works apart from any loaded object: it reads the file again, edits the raw lines
 * and saves them, so an IniFile loaded earlier still answers with the old values.
 */
#include "platform/core/IniFile.h"

#include "platform/core/Codepage.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace kuz::platform {

namespace {

QString unquote(QString v)
{
    v = v.trimmed();
    // The length test keeps front() off an empty text and leaves a lone quote as it is. Blanks
    // inside the quotes survive.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

} // namespace

std::optional<IniFile> IniFile::load(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parse(f.readAll());
}

Status IniFile::write(
    const QString &path, const QString &section, const QString &key, const QString &value)
{
    QByteArray antes;
    // A file that exists but cannot be read stops here: going on with no lines would replace it
    // with just the new key.
    if (QFile f(path); f.exists()) {
        if (!f.open(QIODevice::ReadOnly))
            return Status::failure(
                QStringLiteral("No se puede leer el fichero %1: %2").arg(path, f.errorString()));
        antes = f.readAll();
    }
    // Written back in the code page it was read in: UTF-8 only when it held UTF-8 already,
    // else the platform's ANSI (CP1252).
    const bool ascii = std::all_of(
        antes.cbegin(), antes.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Bytes that are not valid UTF-8 decode to a replacement character, so they do not encode back
    // to the same bytes.
    const bool utf8 = !ascii && QString::fromUtf8(antes).toUtf8() == antes;
    const QString fin
        = antes.contains("\r\n") || antes.isEmpty() ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QStringList lineas = parse(antes).lines();
    const QString nueva = key + u'=' + value;
    int seccion = -1; // the header line of the section
    int ultima = -1; // its last line that is not blank
    bool hecho = false;
    for (int i = 0; i < lineas.size() && !hecho; ++i) {
        const QString t = lineas[i].trimmed();
        if (t.startsWith(u'[')) {
            // The search stays in the first section of that name. A key found only in a later
            // repeat of the section is added to this one, where value() meets it first.
            if (seccion >= 0)
                break;
            const int cierra = t.indexOf(u']');
            const QString nombre = (cierra > 0 ? t.mid(1, cierra - 1) : t.mid(1)).trimmed();
            if (nombre.compare(section, Qt::CaseInsensitive) == 0)
                seccion = ultima = i;
            continue;
        }
        if (seccion < 0)
            continue;
        if (!t.isEmpty())
            ultima = i;
        const int eq = t.indexOf(u'=');
        if (eq > 0 && t.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            lineas[i] = nueva;
            hecho = true;
        }
    }
    if (!hecho) {
        if (seccion >= 0) {
            // Blank lines before the next header stay below the new key: with [A], x=1, a blank
            // and [B], counted from 0, ultima is 1 and the key goes in at 2.
            lineas.insert(ultima + 1, nueva);
        } else {
            if (!lineas.isEmpty() && !lineas.back().trimmed().isEmpty())
                lineas << QString();
            lineas << u'[' + section + u']' << nueva;
        }
    }
    const QString salida = lineas.join(fin) + fin;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return Status::failure(
            QStringLiteral("No se puede escribir el fichero %1: %2").arg(path, f.errorString()));
    // QSaveFile remembers a failed write: commit() then fails and the old file stays in place.
    f.write(utf8 ? salida.toUtf8() : Codepage::encode(salida, "CP1252"));
    if (!f.commit())
        return Status::failure(
            QStringLiteral("No se puede escribir el fichero %1: %2").arg(path, f.errorString()));
    return {};
}

IniFile IniFile::parse(const QByteArray &content)
{
    IniFile ini;
    const QString text = Codepage::decodeText(content);
    QString current;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        ini.m_lines << line;
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(u';'))
            continue;
        if (t.startsWith(u'[')) {
            const int close = t.indexOf(u']');
            current = (close > 0 ? t.mid(1, close - 1) : t.mid(1)).trimmed();
            continue;
        }
        // The first = divides the line: a=b=c gives key a and value b=c. A line without one, or
        // with nothing before it, stays in m_lines but yields no entry.
        const int eq = t.indexOf(u'=');
        if (eq <= 0)
            continue;
        ini.m_entries.push_back({ current, t.left(eq).trimmed(), unquote(t.mid(eq + 1)) });
    }
    // A file that ends with a line end has no last line of its own.
    if (!ini.m_lines.isEmpty() && ini.m_lines.back().isEmpty())
        ini.m_lines.removeLast();
    return ini;
}

QString IniFile::value(const QString &section, const QString &key, const QString &fallback) const
{
    for (const Entry &e : m_entries) {
        if (e.section.compare(section, Qt::CaseInsensitive) == 0
            && e.key.compare(key, Qt::CaseInsensitive) == 0)
            return e.value;
    }
    return fallback;
}

// True also for a key with an empty value, which value() returns as empty text rather than as the
// fallback.
bool IniFile::contains(const QString &section, const QString &key) const
{
    for (const Entry &e : m_entries) {
        if (e.section.compare(section, Qt::CaseInsensitive) == 0
            && e.key.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

std::vector<IniFile::Entry> IniFile::section(const QString &section) const
{
    std::vector<Entry> out;
    for (const Entry &e : m_entries) {
        if (e.section.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        // Sections of the same name are merged here, and the first entry of a repeated key is
        // kept, as value() does.
        const bool seen = std::any_of(out.begin(), out.end(),
            [&](const Entry &o) { return o.key.compare(e.key, Qt::CaseInsensitive) == 0; });
        if (!seen)
            out.push_back(e);
    }
    return out;
}

} // namespace kuz::platform
