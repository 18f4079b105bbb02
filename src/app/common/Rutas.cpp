/*
 * Splits backslash paths into folder, file name and stem, finds the first local file that fits a
 * pattern, and works out the default printer. The splitting functions are pure text work, while
 * DirFichero maps its path to a local one before it cuts at forward slashes. DevuelveImpresoraPred
 * tries the environment, then the lpoptions files, then lpstat, and passes the first name found
 * through NombreImpresoraPred, which puts it in upper case.
 */
#include "app/common/Rutas.h"

#include "platform/core/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTextStream>

namespace kuz::app {

// The final backslash is kept, so `C:\a\b.txt` gives `C:\a\`, and adding the result of
// ExtraeNombreFichero gives the whole path back.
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
    const QString nombre = ExtraeNombreFichero(ruta);
    // The cut is at the first point, not the last: `a.b.txt` gives `a`, and `.txt` gives an empty
    // name.
    const qsizetype punto = nombre.indexOf(u'.');
    return punto < 0 ? nombre : nombre.left(punto);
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
    // Only the bare name of the first match in name order comes back, so the caller must add the
    // folder again. Case is ignored in the match because QDir::CaseSensitive is not among the
    // filters.
    const QStringList nombres
        = dir.entryList({ patron }, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    return nombres.isEmpty() ? QString() : nombres.first();
}

QString NombreImpresoraPred(const QString &dispositivo)
{
    if (dispositivo.isEmpty())
        return QString();
    // A device text such as "Laser,driver,port" gives "LASER".
    const qsizetype coma = dispositivo.indexOf(u',');
    return (coma < 0 ? dispositivo : dispositivo.left(coma)).toUpper();
}

namespace {

// The destination named by a CUPS lpoptions file ("Default name ..."), "" when none.
QString destinoDeLpoptions(const QString &fichero)
{
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString linea = in.readLine().trimmed();
        if (linea.startsWith(QLatin1String("Default "), Qt::CaseInsensitive)) {
            // 8 is the length of "Default ": from "Default office/duplex sides=two" this takes
            // "office/duplex", and the next line leaves "office".
            QString nombre = linea.mid(8).trimmed().section(u' ', 0, 0);
            return nombre.section(u'/', 0, 0); // "queue/instance"
        }
    }
    return QString();
}

} // namespace

QString DevuelveImpresoraPred()
{
    // The order CUPS itself follows to pick the default destination.
    const auto env = QProcessEnvironment::systemEnvironment();
    for (const char *var : { "LPDEST", "PRINTER" }) {
        const QString v = env.value(QString::fromLatin1(var)).trimmed();
        if (!v.isEmpty())
            return NombreImpresoraPred(v);
    }
    for (const QString &f : { QDir::homePath() + QStringLiteral("/.cups/lpoptions"),
             QStringLiteral("/etc/cups/lpoptions") }) {
        const QString d = destinoDeLpoptions(f);
        if (!d.isEmpty())
            return NombreImpresoraPred(d);
    }
    const QString lpstat = QStandardPaths::findExecutable(QStringLiteral("lpstat"));
    if (lpstat.isEmpty())
        return QString();
    QProcess p;
    QProcessEnvironment pe = env;
    // The C locale keeps the answer of lpstat in English, which the search for "destination: "
    // below depends on.
    pe.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(pe);
    p.start(lpstat, { QStringLiteral("-d") });
    // The caller is blocked for up to three seconds. A program still running is then killed and
    // waited for, so that the QProcess is not destroyed while its child runs.
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(1000);
        return QString();
    }
    // "system default destination: NAME" or "no system default destination"
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    const qsizetype dos = out.indexOf(QLatin1String("destination: "));
    if (dos < 0)
        return QString();
    // 13 is the length of "destination: ", so what is left is the name alone.
    return NombreImpresoraPred(out.mid(dos + 13).trimmed());
}

} // namespace kuz::app
