#pragma once

#include "platform/core/Result.h"

#include <QDate>
#include <QString>

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// The workbook "LISTADO BENEFICIO A PERIODO": per department and business day, the production,
// invitations, raw-material and staff cost and profit every Z of that day stored, with their
// shares of the production; a profit line per department when several are listed, and the
// totals. Only the department range and the period apply; a workbook whatever the destination.
platform::Status ListadoBeneficioPeriodo(
    const SeleccionEstadistica &sel, ContextoListado &contexto);
// The same listing under the menu's second item.
platform::Status ListadoBeneficioAcumulado(
    const SeleccionEstadistica &sel, ContextoListado &contexto);

// A day as the sheet writes it, "05-mar-24", with the Spanish month abbreviations whatever
// the machine's language.
QString FechaMediaBeneficio(const QDate &fecha);

} // namespace kuz::stats
