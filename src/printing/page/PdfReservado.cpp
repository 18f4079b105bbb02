#include "printing/page/PdfReservado.h"

#include "platform/core/Paths.h"
#include "printing/page/PdfPagina.h"
#include "terminal/ConfigFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kuz::printing {

namespace {

// Enough for every terminal of a site writing the same number many times over; past it the
// folder is taken to be wrong, not full.
constexpr int kIntentos = 1000;
// Looks again at a name whose reservation went while it was being taken.
constexpr int kReintentosLiberada = 3;

// Whether a file, or a link even to nothing, holds the name.
bool ocupado(const QString &ruta)
{
    const QFileInfo f(ruta);
    return f.exists() || f.isSymLink();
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
    if (!QDir().mkpath(base.isEmpty() ? QStringLiteral(".") : base))
        return { {}, falloCarpeta(base + NombrePdf(numero, departamento, 0)) };
    int liberada = 0;
    for (int intento = 0; intento < kIntentos; ++intento) {
        const QString ruta = base + NombrePdf(numero, departamento, intento);
        // A name a document already holds is passed over without a reservation made and
        // removed again: the same number in another department meets it in every batch.
        if (ocupado(ruta))
            continue;
        const QString reserva = ReservaPdfDe(ruta);
        QFile f(reserva);
        // NewOnly is O_EXCL: a name another terminal took a moment ago passes to the next.
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            f.close();
            if (!ocupado(ruta))
                return { ruta, {} };
            // A file of an earlier run holds the name.
            QFile::remove(reserva);
            continue;
        }
        if (!ocupado(reserva)) {
            // Renamed onto its document by the terminal that held it, between the two looks: the
            // same name again. A folder that refuses the file refuses it every time.
            if (++liberada <= kReintentosLiberada) {
                --intento;
                continue;
            }
            return { {}, falloCarpeta(ruta) };
        }
        liberada = 0;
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
