#pragma once

#include <QString>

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
};

} // namespace kuz::platform
