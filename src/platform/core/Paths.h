#pragma once

#include <QString>
#include <QtGlobal>

namespace kuz::platform {

// Folders and Windows-style paths.
class Paths
{
public:
    // $KUZ_HOME when set, else the executable's folder; always ends with "/".
    static QString programFolder();
    static void setProgramFolder(const QString &folder); // tests and --home

    // Maps a path written Windows-style ("z:\gestion\x.json", "\\server\share\a.txt",
    // "c:\") to a local path: backslashes become "/", a drive letter becomes the folder set
    // for it (by default <program folder>unidades/<letter>/). Plain local paths pass unchanged.
    static QString map(const QString &path);
    static void setDriveRoot(QChar letter, const QString &folder);
    static void clearDriveRoots();

    // The file `name` in `folder`, found without regard to letter case when the exact
    // spelling is missing; the exact spelling when nothing matches.
    static QString findCaseInsensitive(const QString &folder, const QString &name);

    // What one stat() of `path` tells (links followed): whether it is there, a file or a folder,
    // its size and its times to the nanosecond. Asked before each booking, where a QFileInfo
    // made the times local dates first.
    struct Stamp
    {
        bool exists = false, isFile = false, isDir = false;
        qint64 size = -1, modifiedNs = 0, changedNs = 0;
        bool operator==(const Stamp &) const = default;
    };
    static Stamp stamp(const QString &path);
};

} // namespace kuz::platform
