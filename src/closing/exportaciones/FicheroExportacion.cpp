/*
 * Builds the lines of an export in memory as CP1252 bytes, then either appends them to a file or
 * replaces the whole file with them. The line builders feed one buffer and one line count, and the
 * writers are const, so the same object can be written again after a failure. A guarded append
 * locks the file, checks whether an earlier try already left its bytes, notes where the new ones
 * will lie, and only then writes. The free functions at the end pad a field and turn a folder
 * parameter into a folder that exists.
 */
#include "closing/exportaciones/FicheroExportacion.h"

#include "closing/exportaciones/ExportacionesZ.h"
#include "common/Rutas.h"
#include "platform/core/Codepage.h"
#include "platform/core/Paths.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using kuz::platform::Codepage;
using kuz::platform::Paths;
using kuz::platform::Result;
using kuz::platform::Status;

namespace kuz::closing {

void FicheroExportacion::linea(const QString &texto)
{
    m_bytes += Codepage::encode(texto, "CP1252");
    m_bytes += "\r\n";
    ++m_lineas;
}

void FicheroExportacion::lineasSeguidas(const QStringList &textos)
{
    // Without this exit an empty list would still add the final CR LF, a blank line that m_lineas
    // would not count.
    if (textos.isEmpty())
        return;
    m_bytes += Codepage::encode(textos.join(QStringLiteral("\r\n")), "CP1252");
    m_bytes += "\r\n";
    m_lineas += int(textos.size());
}

// The bytes are not scanned, so `n` must be right: vacio() and lineas() go by it alone.
void FicheroExportacion::lineasCodificadas(const QByteArray &bytes, int n)
{
    m_bytes += bytes;
    m_lineas += n;
}

void FicheroExportacion::lineaCampos(const QStringList &campos)
{
    QString texto;
    for (const QString &c : campos)
        texto += c + u'|';
    linea(texto);
}

void FicheroExportacion::lineaSeparada(const QStringList &campos, QChar separador)
{
    linea(campos.join(separador));
}

namespace {

Status falloFichero(const QString &ruta, int error)
{
    return Status::failure(
        QStringLiteral("No se ha podido escribir el fichero %1: %2")
            .arg(QDir::toNativeSeparators(ruta), QString::fromLocal8Bit(std::strerror(error))));
}

} // namespace

Status FicheroExportacion::anade(const QString &ruta) const
{
    // Empty functions skip both the check and the note, so calling this twice appends the lines
    // twice.
    return anade(ruta, {}, {});
}

namespace {

QByteArray huellaDe(const char *datos, qint64 n)
{
    return QCryptographicHash::hash(QByteArrayView(datos, n), QCryptographicHash::Sha256).toHex();
}

// Whether the open file holds, at the part's place, bytes of the part's digest.
bool contiene(int fd, const FicheroExportacion::Tramo &t)
{
    struct stat st
    {
    };
    // A part noted at 100 with 50 bytes needs a file of at least 150; a shorter one is refused
    // before the buffer is reserved.
    if (t.desde < 0 || t.bytes < 0 || ::fstat(fd, &st) != 0 || st.st_size < t.desde + t.bytes)
        return false;
    QByteArray leidos(t.bytes, Qt::Uninitialized);
    qint64 n = 0;
    while (n < t.bytes) {
        // One read may give fewer bytes than asked, so the loop goes on from `n`; an early end of
        // file counts as not held.
        const ssize_t r = ::pread(fd, leidos.data() + n, size_t(t.bytes - n), t.desde + n);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        n += r;
    }
    return huellaDe(leidos.constData(), n) == t.huella;
}

} // namespace

Status FicheroExportacion::anade(const QString &ruta,
    const std::function<Result<std::optional<Tramo>>()> &previo,
    const std::function<Status(const Tramo &)> &anota) const
{
    const QByteArray nombre = QFile::encodeName(ruta);
    const int fd = ::open(nombre.constData(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return falloFichero(ruta, errno);
    // Two terminals appending to one file (two Zs of a day) each see the other's part whole.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) { }
    struct stat antes
    {
    };
    // Taken under the lock and before the write, this size is both the place noted for the part
    // and the length to cut back to.
    const bool conTamano = ::fstat(fd, &antes) == 0;
    if (previo) {
        auto p = previo();
        if (!p.ok()) {
            ::close(fd);
            return Status::failureOf(p);
        }
        if (*p) {
            bool esta = false;
            // The earlier try may have written to another path. That file is only read, and one
            // that cannot be opened counts as not holding the part.
            if ((*p)->fichero == ruta) {
                esta = contiene(fd, **p);
            } else if (const int otro
                       = ::open(QFile::encodeName((*p)->fichero).constData(), O_RDONLY | O_CLOEXEC);
                       otro >= 0) {
                esta = contiene(otro, **p);
                ::close(otro);
            }
            if (esta) {
                ::close(fd);
                return {};
            }
        }
    }
    if (anota) {
        if (!conTamano) {
            const int error = errno;
            ::close(fd);
            return falloFichero(ruta, error);
        }
        // The note goes first so that a stop at either side of the write can be told apart: if the
        // bytes never arrived, the next try finds no matching digest and appends; if they did, it
        // returns without writing.
        const Status st = anota({ ruta, qint64(antes.st_size), m_bytes.size(),
            huellaDe(m_bytes.constData(), m_bytes.size()) });
        if (!st.ok()) {
            ::close(fd);
            return st;
        }
    }
    qint64 escritos = 0;
    int error = 0;
    while (escritos < m_bytes.size()) {
        const ssize_t n
            = ::write(fd, m_bytes.constData() + escritos, size_t(m_bytes.size() - escritos));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        escritos += n;
    }
    // EINVAL means that the target does not support syncing, which is no failed write.
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    // This must come before close(), which gives up the lock: after that, the cut could take
    // another terminal's part with it.
    if (error != 0 && escritos > 0 && conTamano && S_ISREG(antes.st_mode))
        (void)::ftruncate(fd, antes.st_size); // no half line stays behind
    ::close(fd);
    if (error != 0)
        return falloFichero(ruta, error);
    return {};
}

Status FicheroExportacion::reemplaza(const QString &ruta) const
{
    QSaveFile f(ruta);
    // The old file stays in place until commit() renames the new one over it; leaving earlier
    // drops the temporary file.
    if (!f.open(QIODevice::WriteOnly) || f.write(m_bytes) != m_bytes.size() || !f.commit())
        return Status::failure(QStringLiteral("No se ha podido escribir el fichero %1: %2")
                                   .arg(QDir::toNativeSeparators(ruta), f.errorString()));
    return {};
}

QString CampoFijo(const QString &texto, int ancho)
{
    // With a width of 4, "ABCDE" gives "ABCD" and "AB" gives "AB" and two blanks.
    return texto.left(ancho).leftJustified(ancho, u' ');
}

QString TextoCarpetaSinIndicar(const QString &parametro)
{
    return QStringLiteral("No se ha indicado la carpeta de los ficheros: indíquela en el "
                          "parámetro %1 de este terminal.")
        .arg(parametro);
}

Result<QString> CarpetaExportacion(const QString &valor, const QString &parametro)
{
    if (common::ParametroSinIndicar(valor))
        return Result<QString>::failure(TextoCarpetaSinIndicar(parametro));
    QString carpeta = Paths::map(valor.trimmed());
    // The two are joined with nothing between them, so programFolder() has to end in a separator.
    if (QFileInfo(carpeta).isRelative())
        carpeta = Paths::programFolder() + carpeta;
    if (!carpeta.endsWith(u'/'))
        carpeta += u'/';
    if (!QDir().mkpath(carpeta))
        return Result<QString>::failure(QStringLiteral("No se puede crear la carpeta %1")
                                            .arg(QDir::toNativeSeparators(carpeta)));
    return carpeta;
}

Result<QString> CarpetaParametroExportacion(const QString &parametro)
{
    auto valor = ParametroExportacion(parametro);
    if (!valor.ok())
        return valor;
    return CarpetaExportacion(*valor, parametro);
}

} // namespace kuz::closing
