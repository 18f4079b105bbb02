#pragma once

#include <QString>

#include <chrono>

namespace kuz::app {

// The exit code of a terminal that another start in its program folder asked to end.
constexpr int kSalidaOtraInstancia = 99;

// One terminal per program folder. The terminal takes a lock on <carpeta>kuz.lock for the
// life of the process; the command-line tools never look at it, so they neither take part
// nor are asked to end. When another terminal of that folder holds the lock, every process
// is listed into MenuPrin::List1, that terminal is asked to end (SIGTERM) and the lock is
// awaited for at most `espera`. Terminals of other folders are never touched. Gives the pid
// asked to end, 0 when none.
qint64 UnaSolaInstancia(
    const QString &carpeta, std::chrono::milliseconds espera = std::chrono::seconds(10));

// SIGTERM ends the terminal in order: the handler only wakes the event loop, which logs who
// asked (another start in this folder, which wrote its pid into kuz.lock, or the system), rolls
// back the transaction open on ConexionBD, closes it and ends with kSalidaOtraInstancia.
void instalaFinOrdenado();

} // namespace kuz::app
