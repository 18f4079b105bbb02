#include "common/CopiaSeguridad.h"

#include "platform/core/Paths.h"
#include "platform/forms/Modal.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kuz::common {

namespace {

Q_LOGGING_CATEGORY(lcCopia, "kuz.copia")

// Error numbers as the users know them from the earlier program.
constexpr int kNoEncontrado = 53;
constexpr int kPermisoDenegado = 70;
constexpr int kErrorAcceso = 75;
constexpr int kRutaNoEncontrada = 76;

struct Fallo
{
    int numero = 0;
    QString descripcion;
};

Fallo falloDe(int err)
{
    switch (err) {
    case ENOENT:
        return { kNoEncontrado, QStringLiteral("No se ha encontrado el archivo") };
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return { kPermisoDenegado, QStringLiteral("Permiso denegado") };
    case ENOTDIR:
        return { kRutaNoEncontrada, QStringLiteral("No se ha encontrado la ruta de acceso") };
    default:
        return { kErrorAcceso,
            QStringLiteral("Error de acceso a la ruta o el archivo (")
                + QString::fromLocal8Bit(std::strerror(err)) + u')' };
    }
}

bool falla(const Fallo &f, const QString &ruta)
{
    qCWarning(lcCopia).noquote() << "Copia de seguridad de" << ruta << "fallida:" << f.numero
                                 << f.descripcion;
    if (f.numero != kPermisoDenegado)
        platform::Modal::msgBox(QStringLiteral("Ha ocurrido el error: \n") + f.descripcion,
            QStringLiteral("Error: ") + QString::number(f.numero), QMessageBox::Critical);
    return false;
}

class Fd
{
public:
    explicit Fd(int fd = -1)
        : m_fd(fd)
    { }
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

bool escribeTodo(int fd, const char *data, ssize_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

bool CopiaSeguridad(const QString &ruta)
{
    if (ruta.isEmpty())
        return false;

    const QString origen = platform::Paths::map(ruta);
    const int barra = origen.lastIndexOf(u'/');
    const QString carpeta = origen.left(barra + 1) + QStringLiteral("COPIA");
    const QString destino = carpeta + u'/' + origen.mid(barra + 1);

    if (!QFile::exists(destino))
        QDir().mkpath(carpeta); // a failure shows in the copy below

    Fd entrada(::open(QFile::encodeName(origen).constData(), O_RDONLY | O_CLOEXEC));
    if (entrada.get() < 0)
        return falla(falloDe(errno), ruta);
    struct stat info = {};
    if (::fstat(entrada.get(), &info) != 0)
        return falla(falloDe(errno), ruta);
    if (S_ISDIR(info.st_mode))
        return falla(falloDe(EISDIR), ruta);

    // The new copy goes to a temporary file first and replaces the older one only when whole.
    QByteArray temporal = QFile::encodeName(carpeta + QStringLiteral("/.copia-XXXXXX"));
    Fd salida(::mkostemp(temporal.data(), O_CLOEXEC));
    if (salida.get() < 0)
        return falla(falloDe(errno), ruta);

    auto descarta = [&](int err) {
        ::close(salida.release());
        ::unlink(temporal.constData());
        return falla(falloDe(err), ruta);
    };

    char bloque[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(entrada.get(), bloque, sizeof bloque);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return descarta(errno);
        }
        if (!escribeTodo(salida.get(), bloque, n))
            return descarta(errno);
    }
    if (::fchmod(salida.get(), info.st_mode & 0777) != 0 || ::fsync(salida.get()) != 0)
        return descarta(errno);
    if (::close(salida.release()) != 0) {
        const int err = errno;
        ::unlink(temporal.constData());
        return falla(falloDe(err), ruta);
    }
    if (::rename(temporal.constData(), QFile::encodeName(destino).constData()) != 0) {
        const int err = errno;
        ::unlink(temporal.constData());
        return falla(falloDe(err), ruta);
    }
    return true;
}

bool AnexaTabla(const QString &, const QString &, const QString &, const QString &)
{
    return true;
}

} // namespace kuz::common
