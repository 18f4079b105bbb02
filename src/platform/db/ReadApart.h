#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <functional>
#include <future>
#include <utility>

namespace kuz::platform {

// Runs `read` from now on a connection of its own to `settings`' database, on a thread of its
// own, while the caller's connection goes on; the future gives its result, or the connection's
// failure when it did not open, and its end is waited for with it. What it reads is what is
// committed: a read that must see the caller's own writes in progress does not go apart.
template <typename T>
std::future<Result<T>> readApart(ConnectionSettings settings, std::function<Result<T>(Db &)> read)
{
    return std::async(std::launch::async,
        [settings = std::move(settings), read = std::move(read)]() -> Result<T> {
            Db own;
            if (const Status st = own.open(settings); !st.ok())
                return Result<T>::failureOf(st);
            return read(own);
        });
}

} // namespace kuz::platform
