#pragma once

#include "platform/core/Result.h"

#include <QString>

// The Verifactu submission records (VERIFACTU_ENVIOS): one row per document sent, keyed by
// department and Factura (for a charge, the series followed by the ticket number).
namespace kuz::fiscal {

// The validation URL stored for the document; empty when there is no row or it holds none.
platform::Result<QString> GetUrlValidate(const QString &factura, int departamento);

} // namespace kuz::fiscal
