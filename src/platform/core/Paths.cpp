#include "platform/core/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>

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

QString Paths::findCaseInsensitive(const QString &folder, const QString &name)
{
    const QString exact = withSlash(folder) + name;
    if (QFileInfo::exists(exact))
        return exact;
    const QDir dir(folder);
    for (const QString &entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return withSlash(folder) + entry;
    }
    return exact;
}

} // namespace kuz::platform
