#pragma once

#include "terminal/Globals.h"

#include <QDate>
#include <QString>

namespace kuz::common {

// The hotel's business date from the front office's dBase parameter file (folder ending in a
// separator, name without extension) or, with lActivaconexionHOTELSBBDD, from Pms_Hotels.
// Today's date whenever the source gives nothing usable; never fails towards the caller.
QDate LeeFechaHotelDBF(const QString &carpeta, const QString &nombre,
    const QString &conexion = QStringLiteral("dBase III;"), const QString &otro = {});

// The hotel's business date from the hotel web service; today's date on any failure.
QDate LeeFechaHotelPMSCloud();

// The web service address of the business date (the hotel code follows DesvioPMS).
QString direccionFechaHotelPMSCloud();

} // namespace kuz::common
