/*
 * Takes and releases byte-range write locks on an open file, and reads and writes exact byte
 * counts at given positions. A lock is polled for until a deadline and then held by a move-only
 * object that releases it when destroyed. The descriptor is borrowed: releasing a lock does not
 * close it. The system calls' failures are left in errno, which can be turned into a message for
 * the user.
 */
#include "platform/files/BloqueoFichero.h"

#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace kuz::platform {

namespace {

// Does not wait: a range held elsewhere fails at once with the reason in `error`. The lock belongs
// to the open file description, so two separate opens of one file conflict even within one
// process. A length of 0 reaches to the end of the file, however far it grows.
bool fijaBloqueo(int fd, short tipo, qint64 desde, qint64 longitud, int &error)
{
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = tipo;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(desde);
    fl.l_len = off_t(longitud);
    fl.l_pid = 0; // required by open-file-description locks
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0)
        return true;
    error = errno;
    return false;
}

} // namespace

BloqueoFichero::BloqueoFichero(BloqueoFichero &&otro) noexcept
    : m_fd(otro.m_fd)
    , m_desde(otro.m_desde)
    , m_longitud(otro.m_longitud)
{
    // The emptied source no longer releases the range when it is destroyed.
    otro.m_fd = -1;
}

BloqueoFichero &BloqueoFichero::operator=(BloqueoFichero &&otro) noexcept
{
    if (this != &otro) {
        // The range held so far is released first, or nothing would be left to release it.
        suelta();
        m_fd = otro.m_fd;
        m_desde = otro.m_desde;
        m_longitud = otro.m_longitud;
        otro.m_fd = -1;
    }
    return *this;
}

Result<BloqueoFichero> BloqueoFichero::toma(
    int fd, qint64 desde, qint64 longitud, std::chrono::milliseconds espera, const QString &fichero)
{
    using Reloj = std::chrono::steady_clock;
    const auto limite = Reloj::now() + espera;
    int error = 0;
    for (;;) {
        if (fijaBloqueo(fd, F_WRLCK, desde, longitud, error)) {
            BloqueoFichero b;
            b.m_fd = fd;
            b.m_desde = desde;
            b.m_longitud = longitud;
            return b;
        }
        // EAGAIN and EACCES mean that another holder has the range, and EINTR that a signal cut
        // the call short; these are tried again, and other errors fail at once.
        if (error != EAGAIN && error != EACCES && error != EINTR)
            return Result<BloqueoFichero>::failure(
                QStringLiteral("No se puede bloquear el fichero %1: %2")
                    .arg(fichero, QString::fromLocal8Bit(std::strerror(error))));
        // Checked after an attempt, so a wait of 0 still tries once. With 25 ms the attempts come
        // at about 0, 10, 20 and 30 ms, and the last one fails.
        if (Reloj::now() >= limite)
            return Result<BloqueoFichero>::failure(
                QStringLiteral("El fichero %1 está bloqueado por otro programa; inténtelo de "
                               "nuevo más tarde.")
                    .arg(fichero));
        QThread::msleep(10);
    }
}

void BloqueoFichero::suelta()
{
    if (m_fd < 0)
        return;
    int error = 0;
    fijaBloqueo(m_fd, F_UNLCK, m_desde, m_longitud, error);
    // Marks the lock as released whatever the call gave, so a second release does nothing.
    m_fd = -1;
}

int abreParaEscribir(const QByteArray &ruta)
{
    // Reads that do not touch the access time cost no inode write: allowed to the owner only.
    int fd = ::open(ruta.constData(), O_RDWR | O_CLOEXEC | O_NOATIME);
    // EPERM is what O_NOATIME gives to a user who does not own the file; other errors, such as a
    // missing file, are not tried again.
    if (fd < 0 && errno == EPERM)
        fd = ::open(ruta.constData(), O_RDWR | O_CLOEXEC);
    return fd;
}

// The position is passed with each call, so the descriptor's own offset neither matters nor moves.
// If 100 bytes at 40 come back as 60, the next call asks for 40 at 100. After a failure the buffer
// may be partly filled.
bool leeEn(int fd, void *destino, size_t n, qint64 desde)
{
    auto *p = static_cast<char *>(destino);
    while (n > 0) {
        const ssize_t r = ::pread(fd, p, n, off_t(desde));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0) {
            // End of file is not an error to the system and leaves errno unset, so a reason is
            // supplied.
            if (r == 0)
                errno = EIO;
            return false;
        }
        p += r;
        n -= size_t(r);
        desde += r;
    }
    return true;
}

bool escribeEn(int fd, const void *origen, size_t n, qint64 desde)
{
    auto *p = static_cast<const char *>(origen);
    while (n > 0) {
        const ssize_t r = ::pwrite(fd, p, n, off_t(desde));
        if (r < 0 && errno == EINTR)
            continue;
        // Zero counts as a failure, since repeating it might never end. Bytes written by earlier
        // rounds stay in the file.
        if (r <= 0) {
            if (r == 0)
                errno = EIO;
            return false;
        }
        p += r;
        n -= size_t(r);
        desde += r;
    }
    return true;
}

void BloqueoFichero::sueltaJuntos(BloqueoFichero &a, BloqueoFichero &b)
{
    // One span needs both locks on the same descriptor and with known ends; a length of 0 has no
    // end to compute.
    if (a.m_fd < 0 || a.m_fd != b.m_fd || a.m_longitud <= 0 || b.m_longitud <= 0) {
        a.suelta();
        b.suelta();
        return;
    }
    const qint64 desde = std::min(a.m_desde, b.m_desde);
    // One past the last byte: 10 bytes from 100 and 5 from 150 give 155, so 55 bytes are unlocked
    // from 100.
    const qint64 hasta = std::max(a.m_desde + a.m_longitud, b.m_desde + b.m_longitud);
    int error = 0;
    fijaBloqueo(a.m_fd, F_UNLCK, desde, hasta - desde, error);
    a.m_fd = -1;
    b.m_fd = -1;
}

QString motivoSistema(int error, const QString &fichero)
{
    switch (error) {
    case ENOENT:
        return QStringLiteral("No se encuentra el fichero %1").arg(fichero);
    case EACCES:
    case EPERM:
        return QStringLiteral("No hay permiso para escribir en el fichero %1").arg(fichero);
    case EROFS:
        return QStringLiteral("El fichero %1 está en un disco de solo lectura").arg(fichero);
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("No queda espacio en el disco del fichero %1").arg(fichero);
    case EFBIG:
        return QStringLiteral("El fichero %1 no puede crecer más").arg(fichero);
    default:
        return QStringLiteral("Error al acceder al fichero %1: %2")
            .arg(fichero, QString::fromLocal8Bit(std::strerror(error)));
    }
}

} // namespace kuz::platform
