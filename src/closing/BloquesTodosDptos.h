#pragma once

#include "closing/HojaCierre.h"
#include "closing/InformeCierre.h"
#include "closing/PeticionCierre.h"
#include "closing/TotalesCierre.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"
#include "printing/TrabajoTexto.h"

// The blocks of the summed report between its payment-method table and its end: covers and
// shares with the credit notes, open tables with the cancellations and the documents by hour,
// the tips by payment method, the cash of the day with the donations, the breakfasts with the
// staff cost, and the service summary with the production and the month to date. Each block
// reads what it needs in the report's one snapshot and writes to the receipt job or the page.
namespace kuz::closing {

// What the breakfast, staff-cost, service and month blocks print, read in the report's
// snapshot (the all-department report's and each waiter's).
struct DatosCostesCierre
{
};

// What the blocks print, read for the report's department.
struct DatosBloquesTodosDptos
{
    // Credit notes, open tables, cancellations and tips of the report's department; the cash
    // of the day and the donations of the block's department.
    DatosInforme dpto;
    QString moneda = QStringLiteral("EUR"); // the report department's, for its shares
    DatosCostesCierre costes;
};

// Reads every block's data inside the report's snapshot (no write there).
platform::Status leeBloquesTodosDptos(platform::Db &db, const PeticionCierre &peticion,
    const TotalesCierre &t, const DatosDpto &dpto, DatosBloquesTodosDptos &datos);

// Where a block writes: the receipt job, or the page.
struct SalidaBloques
{
    printing::TrabajoTexto *texto = nullptr;
    HojaCierre *hoja = nullptr;
    bool comprimido = false; // the compact layout (receipt only)
};

struct BloqueTodosDptos
{
    const PeticionCierre &peticion;
    const DatosInforme &informe;
    const DatosBloquesTodosDptos &datos;
    const TotalesCierre &t;
    const DatosDpto &dpto;
};

// The full layout's blocks; the compact layout prints only the last two.
void CubiertosYAbonos(SalidaBloques &s, const BloqueTodosDptos &b);
void MesasAnulacionesYHoras(SalidaBloques &s, const BloqueTodosDptos &b);
void TipsPorFormaPago(SalidaBloques &s, const BloqueTodosDptos &b);
void CajaDiaYDonativos(SalidaBloques &s, const BloqueTodosDptos &b);
void DesayunosYCostePersonal(SalidaBloques &s, const BloqueTodosDptos &b);
void ResumenProduccionYMes(SalidaBloques &s, const BloqueTodosDptos &b);

// Every block of the layout, in order.
void bloquesTodosDptos(SalidaBloques &s, const BloqueTodosDptos &b);

} // namespace kuz::closing
