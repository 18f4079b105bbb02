#pragma once

#include <QString>

struct sqlite3;

namespace kuz::platform {

// SQLite's checkpoints of this program's connections, run on a thread of their own. A connection
// checkpoints by itself at the commit that grows the write-ahead log past kWalPages, and the
// commit waits on the database file's writes and flush: behind a busy disk that was a stall of
// up to a second on the terminal's one thread. Each commit stays as durable as its synchronous
// setting makes it (the log holds it); only the copy into the database file moves.
namespace wal {

constexpr int kWalPages = 1000; // SQLite's own threshold

// The connection's commits hand their checkpoint to the thread from now on.
void checkpointsApart(sqlite3 *connection);

// Waits until the checkpoints asked for so far are done.
void waitForCheckpoints();

// The connection is about to close: a checkpoint of its file still running ends first, so that
// a last close finds no other connection and leaves the file whole, with no log beside it (a
// file copied once its connections are closed holds every commit).
void closing(sqlite3 *connection);

// The checkpoints the thread has run so far.
long long checkpointsRun();

} // namespace wal
} // namespace kuz::platform
