#pragma once

#include "platform/core/Result.h"

#include <QString>

#include <functional>

namespace kuz::stats {

// The site's own workbooks of the report folder (`lRutaInformesExcel`, then the file's name, no
// separator added), which the user opens as a copy of their own.

// The file as the parameter names it, on this machine.
QString FicheroInformes(const QString &nombre);

// The file that exists under that name. A parameter left at "0" or empty names no folder and
// is told so; a missing file is "No se ha podido abrir el fichero " and its path.
platform::Result<QString> LibroInformes(const QString &nombre);

// A new copy of `original` in the listings' folder, named after it with the time (a copy the
// user may be working on is never overwritten), handed to `prepara` before it takes its name
// and then to the user's program. A failure of `prepara` is told as it is, and leaves no copy
// and opens nothing; the original is only read.
platform::Status AbreCopiaInformes(const QString &original,
    const std::function<platform::Status(const QString &copia)> &prepara = {});

} // namespace kuz::stats
