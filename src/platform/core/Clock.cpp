#include "platform/core/Clock.h"

#include <QMutex>

#include <atomic>

namespace kuz::platform {

namespace {
// Read from more than one thread (the handheld server's among them) while a test sets it.
std::atomic<bool> g_fijo { false };
QMutex g_mutex;
QDateTime g_fixed;
} // namespace

QDateTime Clock::now()
{
    if (!g_fijo.load(std::memory_order_acquire))
        return QDateTime::currentDateTime();
    QMutexLocker lock(&g_mutex);
    return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime();
}

void Clock::set(const QDateTime &at)
{
    QMutexLocker lock(&g_mutex);
    g_fixed = at;
    g_fijo.store(at.isValid(), std::memory_order_release);
}

void Clock::advance(qint64 msecs)
{
    QMutexLocker lock(&g_mutex);
    if (g_fixed.isValid())
        g_fixed = g_fixed.addMSecs(msecs);
}

} // namespace kuz::platform
