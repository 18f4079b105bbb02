#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace kuz::platform {

// The one source of the current date and time; tests set it.
class Clock
{
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    static QTime time() { return now().time(); }

    // Freezes the clock at `at` (tests); an invalid value returns to the system clock.
    static void set(const QDateTime &at);
    static void advance(qint64 msecs);
    static void reset() { set(QDateTime()); }
};

} // namespace kuz::platform
