#pragma once

#include "platform/core/Result.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kuz::platform {

// Reads an initialisation file the way the platform's profile functions do: section and key
// names match without regard to case, CR LF or LF, values trimmed with one pair of enclosing
// quotes removed, the first occurrence of a key wins, ANSI (CP1252) text unless the file is
// valid UTF-8.
class IniFile
{
public:
    struct Entry
    {
        QString section;
        QString key;
        QString value;
    };

    static std::optional<IniFile> load(const QString &path);
    // Sets `key` of `section` to `value` in the file at `path`, keeping every other line, its
    // line ends and its code page: the key's first line in the section is rewritten, else the
    // key goes at the end of the section, else the section is added at the end (a file that does
    // not exist is made). The file is replaced whole, never left half written.
    static Status write(
        const QString &path, const QString &section, const QString &key, const QString &value);
    static IniFile parse(const QByteArray &content);

    // The value of `key` in `section`, or `fallback` when the section or key is missing.
    QString value(const QString &section, const QString &key, const QString &fallback = {}) const;
    bool contains(const QString &section, const QString &key) const;
    // The keys of a section in file order, without repeats.
    std::vector<Entry> section(const QString &section) const;
    // Every line of the file without its line end, as written (the importer works on lines).
    const QStringList &lines() const { return m_lines; }

private:
    QStringList m_lines;
    std::vector<Entry> m_entries;
};

} // namespace kuz::platform
