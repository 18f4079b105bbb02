#include "fiscal/verifactu/TurnoVerifactu.h"

#include "platform/files/BloqueoProceso.h"

#include <QDeadlineTimer>

#include <unistd.h>

namespace kuz::fiscal::verifactu {

using platform::Db;
using platform::Engine;
using platform::Result;

namespace {

// The advisory lock's two keys: the turn's, and the installation's (FNV-1a of its database and
// schema, so that sites sharing a server never wait on each other).
constexpr qint32 kClaveTurno = 0x4B555A02;

qint32 claveSitio(const platform::ConnectionSettings &s)
{
    return platform::claveBloqueo(s.database + u'/' + s.schema);
}

thread_local int t_tomados = 0;

} // namespace

Result<std::unique_ptr<TurnoVerifactu>> TurnoVerifactu::toma(Db &db)
{
    using R = Result<std::unique_ptr<TurnoVerifactu>>;
    std::unique_ptr<TurnoVerifactu> t(new TurnoVerifactu);
    if (t_tomados > 0) {
        ++t_tomados;
        return R(std::move(t));
    }
    const platform::ConnectionSettings &s = db.settings();
    if (db.engine() == Engine::PostgreSQL) {
        // The wait is the connection's lock_timeout, which ends it as Busy.
        const qint32 clave = claveSitio(s);
        auto r = db.scalar(QStringLiteral("SELECT pg_advisory_lock(?, ?)"), { kClaveTurno, clave });
        if (!r.ok())
            return R::failureOf(r);
        t->m_db = &db;
        t->m_clave = clave;
    } else {
        // Each open is a lock of its own: threads wait on each other as terminals do.
        auto fd = platform::tomaBloqueoFichero(s.dataSource + QStringLiteral(".verifactu.lock"),
            QDeadlineTimer(qMax(0, s.lockTimeoutMs)), 5);
        if (!fd.ok() && fd.code() == platform::kBloqueoOcupado)
            return R::failure(
                QStringLiteral("Otro terminal está enviando a VERI*FACTU"), fd.code());
        if (!fd.ok())
            return R::failureOf(fd);
        t->m_fichero = *fd;
    }
    t->m_propio = true;
    ++t_tomados;
    return R(std::move(t));
}

TurnoVerifactu::~TurnoVerifactu()
{
    --t_tomados;
    if (!m_propio)
        return;
    if (m_fichero >= 0)
        ::close(m_fichero); // closing drops the lock
    if (m_db) {
        auto r = m_db->scalar(
            QStringLiteral("SELECT pg_advisory_unlock(?, ?)"), { kClaveTurno, m_clave });
        // A connection lost meanwhile took the lock with it.
        if (!r.ok() || !r->toBool())
            qWarning("El turno de envío a VERI*FACTU ya no estaba tomado");
    }
}

} // namespace kuz::fiscal::verifactu
