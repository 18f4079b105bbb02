/*
 * Keeps one process-wide turn that a single thread owns at a time, counted so that its owner can
 * take it again. The constructor waits for it, the destructor gives it back, and `libre` applies
 * the same test without taking it.
 */
#include "charging/cierre/TurnoCierre.h"

#include "terminal/Enlaces.h"
#include "terminal/Globals.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <algorithm>

namespace kuz::charging {

namespace {

struct Turno
{
    QMutex m;
    QWaitCondition libre;
    QThread *dueno = nullptr;
    int nivel = 0;

    // Under `m`.
    bool tomable(bool ventanas) const
    {
        if (dueno == QThread::currentThread())
            return true;
        return !dueno && (ventanas || !terminal::VentanasEnTransaccion());
    }
};

Turno &turno()
{
    static Turno t;
    return t;
}

} // namespace

TurnoCierre::TurnoCierre(const platform::Db &db)
{
    Turno &t = turno();
    // The windows' thread never waits on the windows' connection: its own transaction is the
    // one it is running.
    const bool ventanas = terminal::hiloDeVentanas();
    // QDeadlineTimer takes a negative time as never expiring, so it becomes 0 here: one look and
    // no wait.
    QDeadlineTimer plazo(std::max(db.settings().lockTimeoutMs, 0));
    QMutexLocker l(&t.m);
    while (!t.tomable(ventanas)) {
        if (plazo.hasExpired())
            return;
        t.libre.wait(
            &t.m, QDeadlineTimer(std::min<qint64>(TurnoCierre::kMiradaMs, plazo.remainingTime())));
    }
    t.dueno = QThread::currentThread();
    ++t.nivel;
    m_activo = true;
}

TurnoCierre::~TurnoCierre()
{
    if (!m_activo)
        return;
    Turno &t = turno();
    QMutexLocker l(&t.m);
    // A nested close only lowers the count; the turn passes on when the outermost one ends.
    if (--t.nivel == 0) {
        t.dueno = nullptr;
        t.libre.wakeAll();
    }
}

// The answer holds only for the moment of the look: another thread can take the turn right after.
bool TurnoCierre::libre()
{
    Turno &t = turno();
    QMutexLocker l(&t.m);
    return t.tomable(terminal::hiloDeVentanas());
}

} // namespace kuz::charging
