#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <memory>

// The send turn of the installation's Verifactu records: one sender at a time, whatever thread
// or terminal, so that the agency chains them in the order they are sent from here. On
// PostgreSQL an advisory lock of the sender's connection, on SQLite a lock on a file beside the
// database (`<database>.verifactu.lock`): the server or the system drops it with the process,
// however it ends. Taken after a commit, never inside a transaction (a close would wait on it).
namespace kuz::fiscal::verifactu {

class TurnoVerifactu
{
public:
    // Waits up to the connection's lock wait; refused (a Busy failure) when another sender keeps
    // it longer. A thread that holds the turn already gets it at once.
    static platform::Result<std::unique_ptr<TurnoVerifactu>> toma(platform::Db &db);
    ~TurnoVerifactu();
    TurnoVerifactu(const TurnoVerifactu &) = delete;
    TurnoVerifactu &operator=(const TurnoVerifactu &) = delete;

private:
    TurnoVerifactu() = default;
    platform::Db *m_db = nullptr; // PostgreSQL: the connection that holds the lock
    qint32 m_clave = 0;
    int m_fichero = -1;
    bool m_propio = false; // this one took it (not nested in the thread's own)
};

} // namespace kuz::fiscal::verifactu
