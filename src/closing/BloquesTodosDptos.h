#pragma once

#include "closing/BloquesListadoSumado.h"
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
    std::optional<DatosListadoSumado> leidos; // none before the read
    std::optional<int> camarero; // a waiter's report: the waiter whose stays its Z carries
};

// Reads them for `dpto` (nDptoActual) on the report's date; the breakfast room is the
// request's department when it names one. A Z's report knows its own production row is not
// stored yet. The hotel's breakfasts that cannot be read count 0 (leidos->falloDesayunosHotel).
platform::Status leeCostesCierre(platform::Db &db, const PeticionCierre &peticion,
    const DatosDpto &dpto, const DatosInforme &informe, DatosCostesCierre &c);

// The report's production and costs as its summaries print them.
CostesListadoSumado costesCierre(const DatosCostesCierre &c, const TotalesCierre &t);

// The staff cost the Z's production row carries: the department's stays, or in a waiter's
// report that waiter's own; none without lControlPresencia.
std::optional<platform::Importe> costePersonalZ(const DatosCostesCierre &c);

// Where the hotel's breakfasts could not be read, one OperacionesErrores row (after the
// report's snapshot, which refuses writes).
void registraFalloDesayunos(platform::Db &db, const DatosCostesCierre &c);

// The blocks' texts in the waiter's report: its name lines lead with ": ".
CamposCostes camposCostesCamarero();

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
