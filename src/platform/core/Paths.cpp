#include "platform/core/Paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStringList>

#include <sys/stat.h>

#include <utility>

namespace kuz::platform {

namespace {
QString g_programFolder;
QHash<QChar, QString> g_driveRoots;

QString withSlash(QString f)
{
    if (!f.endsWith(u'/'))
        f += u'/';
    return f;
}

// A folder's files as last listed, kept while the folder's modification time stays the one
// it had then: an entry added, removed or renamed changes that time.
struct Listado
{
    qint64 modificado = 0; // ns
    // Each name as the case-blind comparison sees it, to the first entry listed under it: the
    // program's folder holds hundreds of files, looked through before each booking.
    QHash<QString, QString> porNombre;
};
QMutex g_listadosMutex;
QHash<QString, Listado> g_listados;
// A listing taken within this time of the folder's last change is not kept: a change in the
// same tick of a coarse clock (network shares, FAT) would leave the time as it was.
constexpr qint64 kMargenListadoMs = 3000;

Listado listadoDe(const QString &folder)
{
    const Paths::Stamp sello = Paths::stamp(folder);
    if (!sello.isDir)
        return {};
    const qint64 modificado = sello.modifiedNs;
    const QString clave = QFileInfo(folder).absoluteFilePath();
    {
        QMutexLocker lock(&g_listadosMutex);
        const auto it = g_listados.constFind(clave);
        if (it != g_listados.cend() && it->modificado == modificado)
            return *it;
    }
    const qint64 ahora = QDateTime::currentMSecsSinceEpoch();
    Listado listado { modificado, {} };
    for (const QString &entry :
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (QString plegado = entry.toCaseFolded(); !listado.porNombre.contains(plegado))
            listado.porNombre.insert(std::move(plegado), entry);
    }
    QMutexLocker lock(&g_listadosMutex);
    if (ahora - modificado / 1000000 > kMargenListadoMs)
        g_listados.insert(clave, listado);
    else
        g_listados.remove(clave);
    return listado;
}
} // namespace

QString Paths::programFolder()
{
    if (!g_programFolder.isEmpty())
        return g_programFolder;
    const QString home = qEnvironmentVariable("KUZ_HOME");
    if (!home.isEmpty())
        return withSlash(QDir(home).absolutePath());
    return withSlash(QCoreApplication::applicationDirPath());
}

void Paths::setProgramFolder(const QString &folder)
{
    g_programFolder = folder.isEmpty() ? QString() : withSlash(QDir(folder).absolutePath());
}

QString Paths::map(const QString &path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    if (p.size() >= 2 && p.at(1) == u':' && p.at(0).isLetter()) {
        const QChar letter = p.at(0).toLower();
        QString root = g_driveRoots.value(letter);
        if (root.isEmpty())
            root = programFolder() + QStringLiteral("unidades/") + letter + u'/';
        QString rest = p.mid(2);
        while (rest.startsWith(u'/'))
            rest.remove(0, 1);
        return withSlash(root) + rest;
    }
    if (p.startsWith(QStringLiteral("//"))) // a network share: \\server\share\x
        return programFolder() + QStringLiteral("red/") + p.mid(2);
    return p;
}

void Paths::setDriveRoot(QChar letter, const QString &folder)
{
    g_driveRoots.insert(letter.toLower(), withSlash(folder));
}

void Paths::clearDriveRoots()
{
    g_driveRoots.clear();
}

Paths::Stamp Paths::stamp(const QString &path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    const auto ns = [](const timespec &t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return { true, S_ISREG(st.st_mode), S_ISDIR(st.st_mode), qint64(st.st_size), ns(st.st_mtim),
        ns(st.st_ctim) };
}

QString Paths::findCaseInsensitive(const QString &folder, const QString &name)
{
    const QString exact = withSlash(folder) + name;
    if (stamp(exact).exists)
        return exact;
    // Looked up before each booking (the terminal's settings file): the folder is listed
    // again only once it has changed.
    const Listado listado = listadoDe(folder);
    const auto it = listado.porNombre.constFind(name.toCaseFolded());
    return it == listado.porNombre.cend() ? exact : withSlash(folder) + *it;
}

} // namespace kuz::platform
