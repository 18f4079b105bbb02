#pragma once

#include "platform/db/Db.h"

// The one turn of this terminal's closes. A table's close (the screen's, the one-touch key's, a
// handheld's on the handheld server's workers) holds it from its transaction's start to its end,
// so that two of them never interleave on this terminal. A close on a connection of a thread of
// its own also waits while a transaction is open on the windows' connection (a close waiting at
// the screen, a Z): there the database alone would hold it for as long as its lock wait lasts,
// and then refuse it.
namespace kuz::charging {

class TurnoCierre
{
public:
    // Takes the turn for a close on `db`, waiting up to its lock wait; not active when another
    // close kept it that long (the caller refuses as for a lock another terminal held).
    explicit TurnoCierre(const platform::Db &db);
    ~TurnoCierre();
    TurnoCierre(const TurnoCierre &) = delete;
    TurnoCierre &operator=(const TurnoCierre &) = delete;
    bool activo() const { return m_activo; }

    // Whether a close of this thread would find the turn free now: the handheld server runs a
    // charge once it is, and keeps its worker for other handhelds meanwhile.
    static bool libre();
    // How often a close waiting for the turn looks again: a transaction on the windows'
    // connection tells no one as it ends.
    static constexpr int kMiradaMs = 10;

private:
    bool m_activo = false;
};

} // namespace kuz::charging
