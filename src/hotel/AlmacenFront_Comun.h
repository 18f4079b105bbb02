#pragma once

#include "hotel/EnlaceHotel.h"
#include "platform/files/DbfAppender.h"

#include <QDate>
#include <QString>
#include <QTime>

// What the summary and the lines files share (AlmacenFront.cpp, AlmacenFront_BLI.cpp).
namespace kuz::hotel::almacen {

extern const QString kImposibleFront;
extern const QString kTituloPrograma; // the title of the boxes that name no title
extern const QString kTituloError;

// The department with at least two digits.
QString ClaveDepartamento(int dpto);
// A time as the files keep it: 14:05 is 1405, 09:07 is 907.
int HoraMinuto(const QTime &hora);
// The hotel takes the stock records from the database (the charges database, or the SQL link).
bool EnColaBaseDatos();
// The business date of a file record: the terminal's date with lFechaHotNo, else the hotel
// database's when `conEnlaceSQL` and the SQL link is on, else the front office's parameter
// file's.
QDate FechaFichero(bool conEnlaceSQL);
// The business date of a queued row: the hotel database's with the SQL link or offline, else
// the front office's parameter file's.
QDate FechaCola();
// Failed: the link's notice `aviso` under `titulo` (with the reason, `detalle`, below it) for
// the owner to show after its roll-back, and, when `filaError` is given, the error-log row 9999
// with that description.
ResultadoApunte Falla(
    const QString &aviso, const QString &titulo, const QString &filaError, const QString &detalle);
// The stock file at the Windows-style path `ruta`, with the index `indice` of its folder
// (none when empty).
platform::Result<platform::DbfAppender> AbreFichero(const QString &ruta, const QString &indice);

} // namespace kuz::hotel::almacen
