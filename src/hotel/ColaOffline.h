#pragma once

#include "hotel/EnlaceHotel.h"

#include <QDate>

// Postings kept as rows of the posting log for a later replay through the hotel database: the
// offline mode and the charges-database mode of the dBase link.
namespace kuz::hotel {

// A ticket's payment: in offline mode dated today and kept as it comes; in the
// charges-database mode its amount rounded to cents, dated with the front office's business
// date, with the reason beside the charge row.
ResultadoApunte EncolaCargoOffline(platform::Db &db, const CargoFront &cargo);
// A charged table's share (the charges-database mode of the file channel), with its whole
// units in the rows' quantity; a fraction of a unit is queued once with the line's amount.
ResultadoApunte EncolaLineaFront(platform::Db &db, const CargoLineaFront &linea);

// The date of the charges-database rows: the business date of the front office's parameter
// file (cFrontPara) for the department.
QDate FechaColaFront(int dpto);

} // namespace kuz::hotel
