/*
 * Hashes a name into a 32-bit key, and takes whole-file locks by asking flock again and again
 * without blocking, so that a deadline can end the wait.
 */
#include "platform/files/BloqueoProceso.h"

#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kuz::platform {

qint32 claveBloqueo(const QString &nombre)
{
    // The arithmetic is unsigned so that the product wraps modulo 2^32. An empty name leaves the
    // starting value, 2166136261, which comes out as -2128831035.
    quint32 h = 2166136261u;
    for (const char c : nombre.toUtf8()) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    return qint32(h);
}

int abreFicheroBloqueo(const QString &ruta, int modo)
{
    return ::open(QFile::encodeName(ruta).constData(), modo | O_CLOEXEC, 0644);
}

Result<int> tomaBloqueoFichero(const QString &ruta, const QDeadlineTimer &plazo, int pausaMs)
{
    const int fd = abreFicheroBloqueo(ruta, O_RDWR | O_CREAT);
    if (fd < 0)
        return Result<int>::failure(QStringLiteral("No se puede abrir el fichero %1: %2")
                                        .arg(ruta, QString::fromLocal8Bit(std::strerror(errno))));
    // Asked at least once, even with a deadline already past.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || plazo.hasExpired()) {
            ::close(fd);
            return Result<int>::failure(
                QStringLiteral("El fichero %1 está bloqueado").arg(ruta), kBloqueoOcupado);
        }
        QThread::msleep(pausaMs);
    }
    return fd;
}

} // namespace kuz::platform
