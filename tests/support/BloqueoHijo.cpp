/*
 * Locks a byte range from a process of its own, since POSIX record locks never conflict within one
 * process, and reports the outcome before it starts waiting.
 */
#include "support/BloqueoHijo.h"

#include "support/ProcesoHijo.h"

#include <QThread>

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kuz::test {

void MantieneBloqueoPosix(const QByteArray &fichero, qint64 desde, qint64 longitud)
{
    const int fd = ::open(fichero.constData(), O_RDWR);
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(desde);
    fl.l_len = off_t(longitud);
    // F_SETLK fails at once instead of queueing, so the parent gets its answer without delay.
    const bool tomado = fd >= 0 && ::fcntl(fd, F_SETLK, &fl) == 0;
    avisaPadre(tomado ? 'b' : 'x');
    for (int i = 0; i < 600 && tomado; ++i)
        QThread::msleep(100);
}

} // namespace kuz::test
