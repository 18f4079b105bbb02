#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

#include <optional>

// The department's service-charge line of an open table: per cover (the covers as units, at the
// service article's price) or as a percentage of the table's total (one unit). It always holds
// line number 99 and course 99, so that it sorts after the products.
namespace kuz::data {

// What the sales screen hands over when it asks for the service line.
struct PeticionServicio
{
    QString mesa;
    int comensales = 1;
    int departamento = 0;
    // 0 asks for the per-cover line; any other amount asks for the percentage line and is the
    // table's total as the screen shows it, the existing service line included.
    platform::Importe total;
    // The service amount that `total` holds, as the caller's screen showed the table (0 when it
    // showed no service line). Unset: the line's amount as read now, which is wrong when another
    // terminal added or changed the line after the screen was loaded.
    std::optional<platform::Importe> servicioEnTotal;
    int camarero = 0;
    QString moneda; // cMonedaDpto
    QString idKuz; // idKuzLinea()
    // The ID of the table line the screen stands on, or 0 past the last one: a table whose
    // current line carries ServicioYaCargado gets no new service line.
    qint64 idLineaActual = 0;
};

enum class CambioServicio {
    Ninguno, // nothing written: no table, no service in the department, or already charged
    Anadida, // a new service line, and every line of the table marked
    Actualizada, // the existing service line written again (units or amount)
};

// The code() of the failure when the service line changed between its read and its write.
extern const QString kConflictoServicio;

// Adds the service line to the table or brings the existing one up to date, in one transaction
// (the caller's when one is open). The line is found by its article; a line another terminal
// added meanwhile counts as existing. When the line changed between its read and its write
// (another terminal), nothing is written and the failure says so. The caller reloads the
// table (LeeMesas) when something changed, and shows a failure with MuestraAviso.
platform::Result<CambioServicio> AnadeLineaServicio(
    platform::Db &db, const PeticionServicio &peticion);

// `pct` per cent of `importe`, rounded half away from zero to the cent, from the exact amount.
platform::Importe cuotaServicio(platform::Importe importe, double pct);

} // namespace kuz::data
