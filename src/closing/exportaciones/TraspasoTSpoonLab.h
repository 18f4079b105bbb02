#pragma once

#include "closing/exportaciones/ExportacionesZ.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QString>

#include <functional>

// The sales file TSpoonLab takes: per product, department and ticket date its units, gross
// amount, cost price and line discount, "|" after every field despite its ".csv" name, named
// "UL_yyyymmdd" and appended. A Z writes it into the folder of `lRutaTraspasoTSpoonLab` and,
// with `lEnvioSFTPTSpoonLab` on, uploads it by SFTP.
namespace kuz::closing {

// The file of the lines the Z moved, named after its business date (".csv"). The path of the
// file written, "" when the Z moved no line of a catalogue product (no file is made).
platform::Result<QString> GeneraTraspasoTSpoonLab(platform::Db &db, const ZCerrada &z);

// The file of past business dates `desde` to `hasta` (both included) from the history, for one
// department or for all (0, ordered by department), into `carpeta` (written as the terminal
// writes folders) and named after `desde` (".CSV"); an invalid `desde` names it after today and
// finds no lines. The path written, "" when nothing was. On success the caller tells
// "Traspaso generado", also when nothing was written.
platform::Result<QString> GeneraTraspasoTSpoonLabFechas(platform::Db &db, int departamento,
    const QDate &desde, const QDate &hasta, const QString &carpeta);

// The Z's export: the file once (it appends, so it is logged as a part of its own), then the
// upload, which a retry repeats until it goes. Nothing is uploaded when no file was written.
platform::Status TraspasoTSpoonLabZ(platform::Db &db, const ZCerrada &z);

// How the file is uploaded: the terminal's SFTP settings (`EnviaFicheroSFTP`) unless a test
// sets another; an empty function puts that one back.
using EnvioFichero = std::function<platform::Status(const QString &fichero)>;
void PonEnvioTSpoonLab(EnvioFichero envio);

} // namespace kuz::closing
