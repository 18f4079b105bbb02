#include "platform/db/WalCheckpoints.h"

#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace kuz::platform::wal {

namespace {

class Checkpointer
{
public:
    ~Checkpointer()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void request(const char *file)
    {
        if (!file || !*file)
            return; // a database in memory has no log
        {
            std::lock_guard lock(m_mutex);
            if (m_stop || !m_pending.insert(file).second)
                return;
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
        }
        m_wake.notify_all();
    }

    // Every checkpoint (of `file` alone when given) asked for so far is done.
    void waitIdle(const char *file)
    {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [&] {
            if (!file)
                return m_pending.empty() && !m_running;
            return !m_pending.count(file) && !(m_running && m_current == file);
        });
    }

    long long done()
    {
        std::lock_guard lock(m_mutex);
        return m_done;
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_pending.empty(); });
            if (m_stop)
                break;
            m_current = *m_pending.begin();
            m_pending.erase(m_pending.begin());
            m_running = true;
            const std::string file = m_current;
            lock.unlock();
            checkpoint(file);
            lock.lock();
            m_running = false;
            ++m_done;
            m_idle.notify_all();
        }
        m_running = false;
        m_idle.notify_all();
    }

    // A passive checkpoint copies what no reader still needs and waits for no connection; the
    // next commit past the threshold asks again for the rest. A file gone since is left alone.
    static void checkpoint(const std::string &file)
    {
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                nullptr)
            == SQLITE_OK) {
            sqlite3_busy_timeout(db, 1000);
            // This connection's own close must not checkpoint a second time.
            sqlite3_wal_autocheckpoint(db, 0);
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        }
        sqlite3_close_v2(db);
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::set<std::string> m_pending;
    std::string m_current; // the file being checkpointed while m_running
    bool m_running = false;
    bool m_stop = false;
    long long m_done = 0;
    std::thread m_thread;
};

Checkpointer &checkpointer()
{
    static Checkpointer c;
    return c;
}

int walHook(void *, sqlite3 *db, const char *name, int pages)
{
    if (pages >= kWalPages)
        checkpointer().request(sqlite3_db_filename(db, name));
    return SQLITE_OK;
}

} // namespace

void checkpointsApart(sqlite3 *connection)
{
    if (connection)
        sqlite3_wal_hook(connection, &walHook, nullptr);
}

void waitForCheckpoints()
{
    checkpointer().waitIdle(nullptr);
}

void closing(sqlite3 *connection)
{
    if (!connection)
        return;
    const char *file = sqlite3_db_filename(connection, "main");
    if (file && *file)
        checkpointer().waitIdle(file);
}

long long checkpointsRun()
{
    return checkpointer().done();
}

} // namespace kuz::platform::wal
