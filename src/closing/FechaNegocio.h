#pragma once

#include <QDate>
#include <QString>

// The hotel business date of a closing, by the rule of the step that reads it, over every
// source the site may use. An invalid date is "no date", also when a source gives the zero
// date.
namespace kuz::closing {

enum class ReglaFecha {
    Informe, // the full report: hotel database, cloud, dBase file
    Comprimido, // the compressed report: hotel database, dBase file
    Z, // the Z: today with lFechaHotNo, else as the full report
    Caja, // the cash of the day: today with lFechaHotNo, else hotel database or dBase file
};

QDate fechaNegocio(ReglaFecha regla, int departamento);

inline const QString kSinFechaHotel = QStringLiteral("No se ha podido leer la Fecha Hotel");

} // namespace kuz::closing
