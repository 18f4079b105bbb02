#pragma once

#include <QString>

namespace kuz::common {

// Copies a file into the folder "COPIA" beside it. True only when the new copy is in place;
// on any failure the older copy stays as it was. A permission failure shows nothing (the
// caller warns); any other failure shows the error.
bool CopiaSeguridad(const QString &ruta);

// The step the front-office routines take before working on a dBase file: nothing to do.
bool AnexaTabla(
    const QString &fichero, const QString &tabla, const QString &conexion, const QString &otro);

} // namespace kuz::common
