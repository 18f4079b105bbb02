#pragma once

#include "closing/HojaCierre.h"
#include "closing/InformeCierre.h"
#include "closing/ListadoUTF8.h"
#include "closing/PeticionListadoCierre.h"
#include "closing/TotalesCierre.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"
#include "printing/page/DispositivoPagina.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <array>
#include <optional>

// The standard closing listing of a past department: its header, the payment forms with the
// totals and covers, the food, drink and other split, the credit notes, the documents per hour,
// the tips and the service summary, in the text form of the receipt printer's job and on the
// page printer. The blocks take what was read; they read nothing themselves.
namespace kuz::closing {

// The month's figures of the department from the Zs' production rows.
struct ResumenMes
{
    platform::Importe produccion, costeMateriaPrima, costePersonal, beneficio;
};

// The month of `fechaHotel` (all zero without rows or without a date).
platform::Result<ResumenMes> leeResumenMes(
    platform::Db &db, int departamento, const QDate &fechaHotel);

struct DatosEstandar
{
    // The department's name, the waiter, "No incluir Albaran", and the card tips, credit notes
    // and tips of the range.
    DatosListado listado;
    QDate fechaHotel; // the hotel's business date when the listing was printed
    std::optional<ResumenMes> resumen; // lImprimeResumenBeneficio on
    // The split's labels as translated for the run (EtiquetasReparto).
    std::array<QString, 3> reparto
        = { QStringLiteral("Comida   "), QStringLiteral("Bebida   "), QStringLiteral("Otros    ") };
};

// The split's labels in the terminal's language. The dictionary notes a text it lacks, a
// write: it runs before the run's read transaction, which would refuse it.
std::array<QString, 3> EtiquetasReparto();

// Reads what the blocks print beside the walk's totals for the department being listed: what
// every listing of it reads (leeDatosListadoCierre), the hotel's date and, with
// lImprimeResumenBeneficio, the month's figures. `reparto`: EtiquetasReparto of the run.
platform::Result<DatosEstandar> leeDatosEstandar(platform::Db &db, const PeticionListadoCierre &p,
    const DatosDpto &dpto, const std::array<QString, 3> &reparto);

// The text form from the title to the service summary (the currency of `dpto` chooses the split),
// after the ticket header and before the cut: the lines of the loaded printer profile's code page,
// its size sequences included.
platform::Result<QByteArray> textoCierreEstandar(
    const DatosEstandar &d, const TotalesCierre &t, const DatosDpto &dpto);

// The page form of the same blocks, from the device's current point; the caller opens the
// page and ends the document.
platform::Status dibujaCierreEstandar(printing::DispositivoPagina &hoja, const DatosEstandar &d,
    const TotalesCierre &t, const DatosDpto &dpto);

// The page header alone (title to the ranges and their rule), which the ticket-count listing
// opens with too.
void cabeceraListadoPagina(HojaCierre &h, const DatosEstandar &d, const TotalesCierre &t);

// The standard listing of the department just summed, once the run has set lLaser for the
// destination: on the page printer (the program's current one for the screen) when lLaser says
// so; otherwise a print file of the ticket header of the listed department, the blocks and the
// cut, shown for the screen (and with lTest), sent to a chosen printer while the person asks to
// retry (a file given up stays).
platform::Status ImprimeCierreEstandar(platform::Db &db, const PeticionListadoCierre &p,
    const DatosDpto &dpto, const TotalesCierre &t, const AvisosCierre &avisos,
    const std::array<QString, 3> &reparto);

} // namespace kuz::closing
