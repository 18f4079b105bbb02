#include "app/startup/HotelDemo.h"

#include "platform/files/DbfAppender.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace kuz::app {

using platform::DbfAppender;
using platform::RegistroDbf;
using platform::Status;

namespace {

Status anade(const QString &ruta, const std::vector<RegistroDbf> &registros)
{
    auto tabla = DbfAppender::open(ruta);
    if (!tabla.ok())
        return Status::failureOf(tabla);
    auto r = tabla.value().append(registros);
    return r.ok() ? Status() : Status::failureOf(r);
}

RegistroDbf habitacion(const char *codigo, const char *estado, const QString &nombre,
    qint64 reserva, const QDate &entrada, const QDate &salida, const char *servicio, qint64 pax,
    const QString &mensaje)
{
    RegistroDbf r;
    r.texto(QStringLiteral("HABITACION"), QString::fromLatin1(codigo))
        .texto(QStringLiteral("ESTADO"), QString::fromLatin1(estado))
        .texto(QStringLiteral("NOMBRE1"), nombre)
        .numero(QStringLiteral("RESERVA"), reserva)
        .fecha(QStringLiteral("ENTRADA"), entrada)
        .fecha(QStringLiteral("SALIDA"), salida)
        .texto(QStringLiteral("SERVICIOS1"), QString::fromLatin1(servicio))
        .numero(QStringLiteral("PAX1"), pax)
        .texto(QStringLiteral("MENSAJE"), mensaje);
    return r;
}

} // namespace

Status SustituyeFichero(const QString &origen, const QString &destino)
{
    if (QFileInfo::exists(destino) && !QFile::remove(destino))
        return Status::failure(QStringLiteral("No se puede sustituir el fichero ") + destino);
    if (!QFile::copy(origen, destino))
        return Status::failure(
            QStringLiteral("No se puede copiar el fichero %1 a %2").arg(origen, destino));
    // The copy of a read-only source stays writable for the records that follow.
    QFile(destino).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return {};
}

Status colocaHotelDemo(
    platform::Db &db, const QString &origen, const QString &carpetaPrograma, const QDate &hoy)
{
    const QString destino = QDir(carpetaPrograma).absoluteFilePath(QStringLiteral("hotel"));
    if (!QDir().mkpath(destino))
        return Status::failure(QStringLiteral("No se puede crear la carpeta ") + destino);
    const QString lobHabit = QDir(destino).filePath(QStringLiteral("LOBHABIT.DBF"));
    const QString planning = QDir(destino).filePath(QStringLiteral("PLANNING.DBF"));
    for (const auto &[de, a] : { std::pair { QStringLiteral("LOBHABIT.DBF"), lobHabit },
             std::pair { QStringLiteral("PLANNING.DBF"), planning } })
        if (Status st = SustituyeFichero(QDir(origen).filePath(de), a); !st.ok())
            return st;

    const std::vector<RegistroDbf> habitaciones {
        habitacion("215", "O", QStringLiteral("Lucía Ortega Prats"), 4711, hoy.addDays(-2),
            hoy.addDays(3), "MP", 2, QStringLiteral("Doble vista mar")),
        habitacion("216", "L", QStringLiteral("Pablo Núñez"), 4712, hoy.addDays(-4), hoy, "AD", 1,
            QStringLiteral("Individual")),
        habitacion("217", "O", QStringLiteral("Eva Sanz"), 4713, hoy.addDays(-1), hoy.addDays(1),
            "PC", 2, QStringLiteral("Doble")),
    };
    if (Status st = anade(lobHabit, habitaciones); !st.ok())
        return st;
    std::vector<RegistroDbf> dias;
    for (int d = -7; d <= 30; ++d) {
        RegistroDbf r;
        r.fecha(QStringLiteral("FECHA"), hoy.addDays(d))
            .numero(QStringLiteral("SERV1"), qint64(40))
            .numero(QStringLiteral("SERV2"), qint64(25))
            .numero(QStringLiteral("SERV3"), qint64(30))
            .numero(QStringLiteral("SERV4"), qint64(42));
        dias.push_back(r);
    }
    if (Status st = anade(planning, dias); !st.ok())
        return st;

    // Written as the front office names it: the folder is what comes before the last "\".
    QString ruta = QDir(destino).absolutePath() + QStringLiteral("/LOBHABIT.DBF");
    ruta.replace(u'/', u'\\');
    auto r
        = db.exec(QStringLiteral("UPDATE Configuracion SET cFrontInput = ? WHERE cFrontInput = ?"),
            { ruta, QStringLiteral("hotel\\LOBHABIT.DBF") });
    return r.ok() ? Status() : Status::failureOf(r);
}

} // namespace kuz::app
