#pragma once

#include "platform/core/Result.h"

#include <QDate>
#include <QString>

// The registration sheet a new subscriber signs: six lines of the subscriber's data and the
// data-protection text of the file lRutaRegistroEntrada, as one receipt text job.
namespace kuz::customers {

struct HojaProteccionDatos
{
    // The entry fields as they stand.
    QString dni, nombre, apellidos, email, movil;
    QDate nacimiento;
    // Where it goes: the sales screen's department and toggles, and the charge's second printer.
    int departamento = 0;
    bool segundaImpresoraCobro = false;
    bool segundaImpresoraVentas = false;
    bool sinImpresion = false;
};

// The sheet's bytes for the profile loaded now: the data lines in CP1252, each text line of
// `texto` (the file's lines, unchanged) after the profile's size sequence, and the footer.
platform::Result<QByteArray> TextoHojaProteccionDatos(
    const HojaProteccionDatos &h, const QList<QByteArray> &texto);

// Prints the sheet on the bill's printer choice: nothing without the text file, without a
// printer or with the no-printing toggle down; a refused send asks to retry. A failure (a
// profile code that does not evaluate, an unreadable text file) is returned for the caller to
// show.
platform::Status ImprimeHojaProteccionDatos(const HojaProteccionDatos &h);

} // namespace kuz::customers
