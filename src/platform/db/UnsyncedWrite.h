#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <functional>

namespace kuz::platform {

// Runs `write` in a short transaction of its own whose commit does not wait for the disk: on
// PostgreSQL synchronous_commit is off for that transaction alone; on SQLite synchronous is
// NORMAL around it (in WAL mode the commit then reaches the disk at the next checkpoint) and put
// back after. A crash of the program loses nothing; a crash of the server or of the machine
// right after the commit can lose that commit only. Only for records the program makes again
// when they are missing (a queue's account, a reply that leaves its row queued when lost).
// Inside an open transaction `write` runs in it, as the owner's commit decides.
Status writeUnsynced(Db &db, const std::function<Status()> &write);

} // namespace kuz::platform
