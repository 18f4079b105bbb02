#include "fiscal/verifactu/TurnoVerifactu.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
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
    quint32 h = 2166136261u;
    for (const char c : (s.database + u'/' + s.schema).toUtf8()) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    return qint32(h);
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
        const QString ruta = s.dataSource + QStringLiteral(".verifactu.lock");
        // flock, not a record lock: each open is a lock of its own, so threads wait on each
        // other as terminals do.
        const int fd
            = ::open(QFile::encodeName(ruta).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return R::failure(QStringLiteral("No se puede abrir el fichero %1: %2")
                                  .arg(ruta, QString::fromLocal8Bit(std::strerror(errno))));
        QDeadlineTimer plazo(qMax(0, s.lockTimeoutMs));
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || plazo.hasExpired()) {
                ::close(fd);
                return R::failure(QStringLiteral("Otro terminal está enviando a VERI*FACTU"),
                    QStringLiteral("busy"));
            }
            QThread::msleep(5);
        }
        t->m_fichero = fd;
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
