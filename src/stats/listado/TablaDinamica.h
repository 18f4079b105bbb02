#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace kuz::stats {

// A cell of a data sheet: a text, a number (its decimal text, with a point) or a day.
struct DatoHoja
{
    enum class Tipo { Texto, Numero, Fecha };
    static DatoHoja texto(const QString &t) { return { Tipo::Texto, t }; }
    static DatoHoja numero(qint64 n) { return { Tipo::Numero, QString::number(n) }; }
    static DatoHoja importe(platform::Importe i) { return { Tipo::Numero, i.toSqlText() }; }
    static DatoHoja fecha(QDate d);

    Tipo tipo = Tipo::Texto;
    QString valor; // a day as its serial number
};

// The data of a pivot table in a site's workbook, written into the workbook file itself.
struct DatosTablaDinamica
{
    QString hoja; // the data sheet, very hidden afterwards
    QString tabla; // the pivot table's name
    QStringList encabezados; // row 1
    std::vector<std::vector<DatoHoja>> filas; // from row 2 on
};

// Writes `datos` into the workbook file `ruta` (an .xlsx or .xlsm, changed in place; `libro`
// names it in the notices): the rows become the whole data of the sheet, the cache of the pivot
// table reads them and is refreshed when the workbook opens, the pivot table's sheet is the one
// shown and the data sheet is very hidden. The macros and any other part are kept as they are.
// A workbook without the sheet or the pivot table is refused, naming what is missing, and the
// file is left as it was.
platform::Status CargaTablaDinamica(
    const QString &ruta, const QString &libro, const DatosTablaDinamica &datos);

} // namespace kuz::stats
