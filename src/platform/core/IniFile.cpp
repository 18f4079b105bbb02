#include "platform/core/IniFile.h"

#include "platform/core/Codepage.h"

#include <QFile>

namespace kuz::platform {

namespace {

QString unquote(QString v)
{
    v = v.trimmed();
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
        const bool seen = std::any_of(out.begin(), out.end(), [&](const Entry &o) {
            return o.key.compare(e.key, Qt::CaseInsensitive) == 0;
        });
        if (!seen)
            out.push_back(e);
    }
    return out;
}

} // namespace kuz::platform
