#pragma once

#include "closing/exportaciones/ExportacionesZ.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

// The Z's ticket lines handed to the Datisa accounting package: a file of the calendar day in
// the CCS exchange folder, one record per line (or per product with lTraspasoCCSDetallado "0"),
// booked to the regularisation destination when the department's transfer switch is on.
namespace kuz::closing {

// Codigo_Datisa of the discount of a sales segment; "" when there is none.
platform::Result<QString> CodigoDatisaDescuento(platform::Db &db, int segmento, int descuento);

// Appends the Z's records to yyyymmdd.txt of today; nothing is written when it has none.
platform::Status GeneraTraspasoDatisa(platform::Db &db, const ZCerrada &z);

// The export of a Z when lTraspasoDatisa is on: the CCS article file, then the records, so
// that a failure leaves no record out and a retry appends them once.
bool TraspasoDatisaActivo();
// Its records are of the grouped lines (lTraspasoCCSDetallado "0"), not one per line.
bool TraspasoDatisaAgrupado();
platform::Status ExportaDatisa(platform::Db &db, const ZCerrada &z);

} // namespace kuz::closing
