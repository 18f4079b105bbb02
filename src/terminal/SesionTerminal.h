#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

#include <memory>

// Whether a terminal is running. Each running terminal keeps a session lock named by its IDKuz
// for the life of its process: on PostgreSQL an advisory lock that a connection of its own
// holds, on SQLite a lock on a file beside the database (`<database>.terminal-<IDKuz>.lock`).
// The server or the system drops it when the process ends, however it ends (kill -9 included),
// so the tables a dead terminal held come free for the others without waiting for its restart.
namespace kuz::terminal {

class SesionTerminal
{
public:
    SesionTerminal();
    ~SesionTerminal();
    SesionTerminal(const SesionTerminal &) = delete;
    SesionTerminal &operator=(const SesionTerminal &) = delete;

    // Takes the lock of terminal `idKuz` on the database `ajustes` names, dropping any taken
    // before. Refused when another process keeps it past a short wait (a terminal with the same
    // IDKuz running elsewhere, which is a mistake of the site's set-up).
    platform::Status toma(const platform::ConnectionSettings &ajustes, const QString &idKuz);
    void suelta();
    bool tomada() const;
    // The lock taken again when its connection was lost (the server restarted, or ended the
    // session): else this terminal would look stopped to the others. Nothing on SQLite, whose
    // file lock lives with the process.
    platform::Status asegura();
    const QString &idKuz() const { return m_idKuz; }

private:
    QString m_idKuz;
    platform::ConnectionSettings m_ajustes;
    int m_fichero = -1;
    std::unique_ptr<platform::Db> m_conexion;
};

// This process's own session, taken once the terminal knows its IDKuz.
SesionTerminal &SesionProceso();

// The one liveness test: whether terminal `idKuz` runs now, asked through `db` (its database,
// and on PostgreSQL the server's lock table). An empty `idKuz` names no terminal: false. When
// the answer cannot be had the terminal counts as running (logged): a table is better refused
// than handed out twice.
bool TerminalEnMarcha(platform::Db &db, const QString &idKuz);

} // namespace kuz::terminal
