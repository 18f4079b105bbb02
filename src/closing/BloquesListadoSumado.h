#pragma once

#include "closing/InformeCierre.h"
#include "closing/TotalesCierre.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"
#include "printing/TrabajoTexto.h"
#include "printing/page/DispositivoPagina.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <array>
#include <functional>
#include <optional>
#include <vector>

// The blocks of the closing listing summed over every department of a past range, after its
// header (or right after the opening in the compressed layout): the payment forms with totals,
// covers and split, the open day's credit notes, tables, cancellations, hours, tips, cash and
// donations, the breakfast control, the staff cost and the service and month summaries. The
// blocks print what was read; the reader runs them all inside the caller's read transaction.
namespace kuz::closing {

// What the listing's pass and header hand to the blocks.
struct EntradaListadoSumado
{
    int departamento = 0; // nDptoActual: the last row's, whose settings and open day are read
    QDate fechaHotel; // dFechaHotel, as the header read it
    const TotalesCierre *totales = nullptr; // every row of the range in one set
    // The pass's cost of the products sold per shift and the day, and its invitations.
    std::array<platform::Importe, kTurnos> costeMateriaPrima {};
    platform::Importe totalInvitaciones;
    // "Tips" in the terminal's language: the dictionary may write, so the caller translates it
    // before its read transaction.
    QString etiquetaTips = QStringLiteral("Tips");
    // Runs between two blocks' reads (tests hold a second terminal there).
    std::function<void()> entreBloques;
};

// Where the blocks go: the listing's text job (lLaser "0") or its page document.
struct SalidaListadoSumado
{
    printing::TrabajoTexto *texto = nullptr;
    printing::DispositivoPagina *pagina = nullptr;
};

// Reads what the blocks need and prints them, compressed or full as lCierreComprimido says.
platform::Status BloquesListadoSumado(
    platform::Db &db, const EntradaListadoSumado &e, const SalidaListadoSumado &s);

} // namespace kuz::closing
