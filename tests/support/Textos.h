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

} // namespace kuz::test
