#pragma once

#include <QString>

#include <ostream>

// gtest shows a text in a failure as the text itself, in quotes, not as its bytes.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
