#include "printing/page/PdfReservado.h"

#include "platform/core/Paths.h"
#include "printing/page/PdfPagina.h"
#include "terminal/ConfigFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kuz::printing {

namespace {

// Enough for every terminal of a site writing the same number many times over; past it the
// folder is taken to be wrong, not full.
constexpr int kIntentos = 1000;

// Whether anything holds the name: a file, a folder, or a link even to nothing.
bool ocupado(const QByteArray &ruta)
{
    struct stat st;
    return ::lstat(ruta.constData(), &st) == 0;
}

FalloReservaPdf falloCarpeta(const QString &ruta)
{
    return { true, QStringLiteral("No se puede escribir el documento «%1»").arg(ruta) };
}

} // namespace

QString CarpetaTicketsPDF()
{
    QString carpeta = platform::Paths::map(terminal::LeeIni(
        QStringLiteral("CarpetaTicketsPDF"), QStringLiteral("C:\\Bases de datos\\Tickets\\")));
    if (!carpeta.endsWith(u'/'))
        carpeta += u'/';
    return carpeta;
}

QString NombrePdf(int numero, int departamento, int intento)
{
    if (intento == 0)
        return QStringLiteral("%1.pdf").arg(numero);
    if (intento == 1)
        return QStringLiteral("%1-%2.pdf").arg(numero).arg(departamento);
    return QStringLiteral("%1-%2-%3.pdf").arg(numero).arg(departamento).arg(intento);
}

ReservaPdf ReservaNombrePdf(const QString &carpeta, int numero, int departamento)
{
    QString base = carpeta;
    if (!base.isEmpty() && !base.endsWith(u'/'))
        base += u'/';
    // The folder is made when the first reservation finds it missing: a batch's every document
    // would otherwise look for it again.
    bool hecha = false;
    for (int intento = 0; intento < kIntentos; ++intento) {
        const QString ruta = base + NombrePdf(numero, departamento, intento);
        const QByteArray nombre = QFile::encodeName(ruta);
        // A name a document already holds is passed over without a reservation made and
        // removed again: the same number in another department meets it in every batch.
        if (ocupado(nombre))
            continue;
        const QByteArray reserva = QFile::encodeName(ReservaPdfDe(ruta));
        // O_EXCL: a name another terminal holds, or took a moment ago, passes to the next.
        const int fd = ::open(reserva.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            if (!ocupado(nombre))
                return { ruta, {} };
            // A file of an earlier run holds the name.
            ::unlink(reserva.constData());
            continue;
        }
        if (errno == EEXIST)
            continue;
        if (errno == ENOENT && !hecha) {
            hecha = true;
            if (QDir().mkpath(base.isEmpty() ? QStringLiteral(".") : base)) {
                --intento;
                continue;
            }
        }
        // A folder that refuses the file refuses every other document's too.
        return { {}, falloCarpeta(ruta) };
    }
    return { {},
        { false,
            QStringLiteral("No queda ningún nombre libre para el documento %1 en «%2»")
                .arg(numero)
                .arg(base) } };
}

PdfReservado AbrePdfReservado(
    const QString &carpeta, int numero, int departamento, const QString &titulo)
{
    ReservaPdf reserva = ReservaNombrePdf(carpeta, numero, departamento);
    if (reserva.ruta.isEmpty())
        return { nullptr, {}, reserva.fallo };
    return { std::make_unique<PdfPagina>(reserva.ruta, titulo), reserva.ruta, {} };
}

} // namespace kuz::printing
