#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDebug>
#include <QString>

#include <functional>
#include <future>
#include <optional>
#include <system_error>
#include <utility>

namespace kuz::platform {

// Runs `read` from now on a connection of its own to `db`'s database, on a thread of its own,
// while `db` goes on; the future gives its result, or why it could not run (the connection
// refused, no thread to be had), and destroying the future waits for the thread. What it reads
// is what is committed: inside a transaction of `db`, whose writes it would not see, nothing
// starts and the future is empty.
template <typename T>
std::future<Result<T>> readApart(const Db &db, std::function<Result<T>(Db &)> read)
{
    if (db.inTransaction())
        return {};
    ConnectionSettings settings = db.settings();
    settings.createIfMissing = false; // only the database set-up makes the file
    try {
        return std::async(std::launch::async,
            [settings = std::move(settings), read = std::move(read)]() -> Result<T> {
                Db own;
                if (const Status st = own.open(settings); !st.ok())
                    return Result<T>::failureOf(st);
                return read(own);
            });
    } catch (const std::system_error &e) {
        std::promise<Result<T>> none;
        none.set_value(Result<T>::failure(QString::fromLocal8Bit(e.what())));
        return none.get_future();
    }
}

// The result of a read apart, waiting for it; none where it failed (logged, naming `what`):
// the caller then reads on its own connection.
template <typename T> std::optional<T> takeApart(std::future<Result<T>> &read, const QString &what)
{
    Result<T> r = read.get();
    if (r.ok())
        return std::move(*r);
    qWarning().noquote() << QStringLiteral("%1: no se ha leído aparte (%2); se lee en la conexión "
                                           "del terminal")
                                .arg(what, r.error());
    return std::nullopt;
}

} // namespace kuz::platform
