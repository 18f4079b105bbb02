#include "terminal/SesionTerminal.h"

#include "platform/files/BloqueoProceso.h"

#include <QDeadlineTimer>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kuz::terminal {

using platform::ConnectionSettings;
using platform::Db;
using platform::Engine;
using platform::Status;

namespace {

// The two keys of the advisory lock: this program's, and the terminal's IDKuz (FNV-1a of its
// UTF-8 bytes; a collision only makes a dead terminal look alive).
constexpr qint32 kClaveKuz = 0x4B555A01;

qint32 claveTerminal(const QString &idKuz)
{
    return platform::claveBloqueo(idKuz);
}

// pg_locks shows the two keys as oids, the bits of the int4 read unsigned.
qint64 comoOid(qint32 clave)
{
    return qint64(quint32(clave));
}

QString ficheroSesion(const ConnectionSettings &ajustes, const QString &idKuz)
{
    return ajustes.dataSource + QStringLiteral(".terminal-")
        + QString::fromLatin1(idKuz.toUtf8().toPercentEncoding()) + QStringLiteral(".lock");
}

constexpr int kEsperaMs = 3000;

} // namespace

SesionTerminal::SesionTerminal() = default;

SesionTerminal::~SesionTerminal()
{
    suelta();
}

Status SesionTerminal::toma(const ConnectionSettings &ajustes, const QString &idKuz)
{
    suelta();
    if (idKuz.isEmpty())
        return Status::failure(QStringLiteral("El terminal no tiene IDKuz"));
    QDeadlineTimer plazo(kEsperaMs);
    if (ajustes.engine == Engine::PostgreSQL) {
        auto conexion = std::make_unique<Db>();
        if (Status st = conexion->open(ajustes); !st.ok())
            return st;
        // A probe of another terminal never holds the lock: only another process with this
        // IDKuz keeps it past the wait.
        for (;;) {
            auto r = conexion->scalar(QStringLiteral("SELECT pg_try_advisory_lock(?, ?)"),
                { kClaveKuz, claveTerminal(idKuz) });
            if (!r.ok())
                return Status::failure(r.error());
            if (r->toBool())
                break;
            if (plazo.hasExpired())
                return Status::failure(
                    QStringLiteral("Otro proceso está en marcha como terminal %1").arg(idKuz));
            QThread::msleep(50);
        }
        // The db layer opens a connection the server ended again before its next statement;
        // the session's lock went with the old one and is taken again with the new.
        conexion->setOnReopen([idKuz](Db &d) {
            auto otra = d.scalar(QStringLiteral("SELECT pg_try_advisory_lock(?, ?)"),
                { kClaveKuz, claveTerminal(idKuz) });
            if (!otra.ok() || !otra->toBool())
                qWarning("No se ha podido tomar de nuevo el bloqueo de sesión del terminal %s",
                    qPrintable(idKuz));
        });
        m_conexion = std::move(conexion);
        m_idKuz = idKuz;
        m_ajustes = ajustes;
        return {};
    }
    // Another terminal's probe holds it for an instant; another process with this IDKuz, for
    // good.
    auto fd = platform::tomaBloqueoFichero(ficheroSesion(ajustes, idKuz), plazo, 20);
    if (!fd.ok() && fd.code() == platform::kBloqueoOcupado)
        return Status::failure(
            QStringLiteral("Otro proceso está en marcha como terminal %1").arg(idKuz));
    if (!fd.ok())
        return Status::failureOf(fd);
    m_fichero = *fd;
    m_idKuz = idKuz;
    return {};
}

void SesionTerminal::suelta()
{
    if (m_fichero >= 0)
        ::close(m_fichero); // closing drops the lock
    m_fichero = -1;
    if (m_conexion)
        m_conexion->close(); // the server drops the session's advisory lock
    m_conexion.reset();
    m_idKuz.clear();
}

Status SesionTerminal::asegura()
{
    if (!m_conexion)
        return {};
    // Asked of the lock itself, not of the connection: a connection the server ended is opened
    // again at its next statement, a new session that holds no lock.
    auto r = m_conexion->scalar(
        QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND granted AND "
                       "pid = pg_backend_pid() AND CAST(classid AS BIGINT) = ? AND "
                       "CAST(objid AS BIGINT) = ? AND objsubid = 2"),
        { comoOid(kClaveKuz), comoOid(claveTerminal(m_idKuz)) });
    if (r.ok() && r->toLongLong() > 0)
        return {};
    const QString idKuz = m_idKuz;
    const ConnectionSettings ajustes = m_ajustes;
    qWarning("Perdida la conexión del bloqueo de sesión del terminal %s: se toma de nuevo",
        qPrintable(idKuz));
    return toma(ajustes, idKuz);
}

bool SesionTerminal::tomada() const
{
    return m_fichero >= 0 || (m_conexion && m_conexion->isOpen());
}

SesionTerminal &SesionProceso()
{
    static SesionTerminal sesion;
    return sesion;
}

bool TerminalEnMarcha(Db &db, const QString &idKuz)
{
    if (idKuz.isEmpty())
        return false;
    if (db.engine() == Engine::PostgreSQL) {
        auto n = db.scalar(
            QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND granted "
                           "AND database = (SELECT oid FROM pg_database WHERE datname = "
                           "current_database()) AND CAST(classid AS BIGINT) = ? AND "
                           "CAST(objid AS BIGINT) = ? AND objsubid = 2"),
            { comoOid(kClaveKuz), comoOid(claveTerminal(idKuz)) });
        if (!n.ok()) {
            qWarning("No se sabe si el terminal %s sigue en marcha; se da por activo: %s",
                qPrintable(idKuz), qPrintable(n.error()));
            return true;
        }
        return n->toLongLong() > 0;
    }
    const QString ruta = ficheroSesion(db.settings(), idKuz);
    // A probe in the same process (another terminal's connection in a test) meets the holder as
    // another process would.
    const int fd = platform::abreFicheroBloqueo(ruta, O_RDONLY);
    if (fd < 0) {
        if (errno == ENOENT)
            return false; // it never ran with a lock of its own
        qWarning("No se sabe si el terminal %s sigue en marcha; se da por activo: %s",
            qPrintable(idKuz), std::strerror(errno));
        return true;
    }
    const bool libre = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    const int error = errno;
    ::close(fd); // with the probe's own lock
    if (!libre && error != EWOULDBLOCK) {
        qWarning("No se sabe si el terminal %s sigue en marcha; se da por activo: %s",
            qPrintable(idKuz), std::strerror(error));
    }
    return !libre;
}

} // namespace kuz::terminal
