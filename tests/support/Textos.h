#pragma once

#include <QString>
#include <QStringList>

#include <string>

namespace kuz::test {

// A text as gtest prints it in a failure; a list shows its items joined by '|'.
inline std::string t(const QString &s)
{
    return s.toStdString();
}

inline std::string t(const QStringList &l)
{
    return l.join(u'|').toStdString();
}

// A list of rows as a case writes them: each row, then " / ".
inline std::string lista(const QStringList &l)
{
    return l.join(QStringLiteral(" / ")).toStdString();
}

// A text for a failure's message.
inline std::string texto(const QString &s)
{
    return s.toStdString();
}

} // namespace kuz::test
