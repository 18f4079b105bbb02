#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The closed sales of a range of business dates handed to the Datisa accounting package: one
// file per business date (yyMMdd followed by "99.SRC") in the CCS exchange folder, appended to,
// with a section of ticket records each followed by its line records; the last file of a run
// also holds a cash-movement record for every payment of every ticket of the run. Each business
// date written is noted, so a second run over it can be warned of. A ticket record's net and
// VAT are those of its paper and fiscal record: its total less its tips split once at its
// department's rate (tips carry no VAT); its gross is what was paid.
namespace kuz::closing {

// Field forms: an amount with two decimals ("-3.00"), a number in its shortest form ("2.5",
// "10"), both with a decimal point.
QString ImporteDatisa(platform::Importe valor);
QString ImporteDatisa(double valor);
QString NumeroCortoDatisa(platform::Importe valor);
QString NumeroCortoDatisa(double valor);
QString NombreFicheroDatisa(const QDate &fechaHotel);

// The folder of the files: this terminal's lGeneraTraspasoCCS. "0" (the value of a key made by
// the read) or empty is no folder: a Spanish failure that names the parameter.
platform::Result<QString> CarpetaExportacionDatisa();

// The business dates from `desde` to `hasta` that an earlier run already wrote: noted by a run
// on any terminal, or whose file lies in `carpeta`. Ascending.
platform::Result<QList<QDate>> FechasExportadasDatisa(
    platform::Db &db, const QDate &desde, const QDate &hasta, const QString &carpeta);

// The selection of the run: TiraZ's lines of the business dates from `desde` to `hasta` joined
// to their products, one document after another in ascending ticket number.
QString ConsultaExportacionDatisa();

// Runs the export on `db` (the program's connection: the VAT rates and the folder are read on
// it) in one snapshot. Gives the files written, and notes their dates; a failure names its cause
// and keeps (and notes) the files written before it. `escrito`, when given, hears of each file as
// it is written while the run goes on reading.
platform::Result<QStringList> ExportacionDatisa(platform::Db &db, const QDate &desde,
    const QDate &hasta, const std::function<void(const QString &ruta)> &escrito = {});

} // namespace kuz::closing
