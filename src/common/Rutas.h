#pragma once

#include <QString>

namespace kuz::common {

// Parts of a path written Windows-style: only the backslash separates components here; code
// that opens the file maps the path first (platform::Paths::map).
// Up to and including the last backslash; "" when there is none.
QString ExtraeCarpeta(const QString &ruta);
// After the last backslash; the whole path when there is none.
QString ExtraeNombreFichero(const QString &ruta);
// The file-name part cut before its first point.
QString ExtraeNombreSinExtension(const QString &ruta);

// Whether a folder or address parameter's value names none: empty, or "0" (the value of a key
// the read made).
bool ParametroSinIndicar(const QString &valor);

// The name (without folder) of the first ordinary file matching the path, which may hold
// the wildcards "*" and "?" in its last component; "" when none matches. Folders, hidden
// files and special files never match. The path is mapped first, so Windows-style paths work.
QString DirFichero(const QString &ruta);

// Network drive: maps `unidad` ("Z:") to the share's local mount point when that folder
// exists, or finds the letter already mapped. It mounts nothing (the system does, with the user
// and password that stay with it): it says whether the folder is reachable.
bool MapeaUnidadRed(
    const QString &unidad, const QString &recurso, const QString &usuario, const QString &password);

// The name of the default printer (RawPrinter::defaultPrinter) in upper case, "" when there is
// none.
QString DevuelveImpresoraPred();
// The printer name of a default-printer setting ("name,driver,port" or a bare name), upper case.
QString NombreImpresoraPred(const QString &dispositivo);

} // namespace kuz::common
