/*
 * Cuts Windows-style paths as plain text, and reaches the disk and the default printer through the
 * platform layer. The cutting functions touch no file, while `DirFichero` and `MapeaUnidadRed`
 * first map the path to a local one and only then look at the disk.
 */
#include "common/Rutas.h"

#include "platform/core/Paths.h"
#include "platform/printing/RawPrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace kuz::common {

QString ExtraeCarpeta(const QString &ruta)
{
    const qsizetype at = ruta.lastIndexOf(u'\\');
    return at < 0 ? QString() : ruta.left(at + 1);
}

QString ExtraeNombreFichero(const QString &ruta)
{
    const qsizetype at = ruta.lastIndexOf(u'\\');
    return at < 0 ? ruta : ruta.mid(at + 1);
}

QString ExtraeNombreSinExtension(const QString &ruta)
{
    // The folder goes first, so a point in a folder name cuts nothing: «C:\v1.2\foto.tar.gz» gives
    // «foto».
    const QString nombre = ExtraeNombreFichero(ruta);
    const qsizetype punto = nombre.indexOf(u'.');
    return punto < 0 ? nombre : nombre.left(punto);
}

bool ParametroSinIndicar(const QString &valor)
{
    const QString v = valor.trimmed();
    return v.isEmpty() || v == u"0";
}

QString DirFichero(const QString &ruta)
{
    if (ruta.isEmpty())
        return QString();
    const QString local = platform::Paths::map(ruta);
    const qsizetype at = local.lastIndexOf(u'/');
    QString carpeta = at < 0 ? QStringLiteral(".") : local.left(at + 1);
    QString patron = at < 0 ? local : local.mid(at + 1);
    if (carpeta.isEmpty())
        carpeta = QStringLiteral("/");
    // A folder alone lists its files, and "*.*" also takes names without a point.
    if (patron.isEmpty() || patron == QLatin1String("*.*"))
        patron = QStringLiteral("*");
    QDir dir(carpeta);
    if (!dir.exists())
        return QString();
    // Sorting by name settles which file counts as the first when several match.
    const QStringList nombres
        = dir.entryList({ patron }, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    return nombres.isEmpty() ? QString() : nombres.first();
}

QString NombreImpresoraPred(const QString &dispositivo)
{
    if (dispositivo.isEmpty())
        return QString();
    const qsizetype coma = dispositivo.indexOf(u',');
    return (coma < 0 ? dispositivo : dispositivo.left(coma)).toUpper();
}

// The port is dropped at the ";" before the name is cut at a comma.
QString DevuelveImpresoraPred()
{
    // "name;port" of the run's default, Predeterminada= or CUPS's own default destination.
    return NombreImpresoraPred(platform::RawPrinter::shared().defaultPrinter().section(u';', 0, 0));
}

bool MapeaUnidadRed(
    const QString &unidad, const QString &recurso, const QString &usuario, const QString &password)
{
    Q_UNUSED(usuario);
    Q_UNUSED(password);
    const QString u = unidad.trimmed();
    if (u.isEmpty() || !u.at(0).isLetter())
        return false;
    const QChar letra = u.at(0);
    // A blank share is not mapped; the answer then rests on where the letter leads already.
    const QString carpeta
        = recurso.trimmed().isEmpty() ? QString() : platform::Paths::map(recurso.trimmed());
    // The letter is moved only to a folder that exists, so an unreachable share leaves its earlier
    // mapping in place.
    if (!carpeta.isEmpty() && QFileInfo(carpeta).isDir()) {
        platform::Paths::setDriveRoot(letra, carpeta);
        return true;
    }
    // The letter may already lead to a folder ([Unidades]).
    return QFileInfo(platform::Paths::map(QString(letra) + QStringLiteral(":/"))).isDir();
}

} // namespace kuz::common
