#pragma once

#include "charging/DesgloseCobro.h"
#include "printing/Cajon.h"

#include <functional>
#include <optional>

// The checks that decide, before any transaction, whether an accepted charge may be closed.
// Each refusal shows its notice and ends the checks; the rows stay as typed so that the waiter
// can correct them and accept again. Nothing is recorded on the hotel link: its balance and
// credit checks only test, and the close records the amount inside its own transaction.
namespace kuz::charging {

// What the checks read of the sales screen beyond the sales context, and what they ask of it.
struct EntradaCierre
{
    bool sinImpresion = false; // the no-printing toggle is pressed
    int origenVenta = 0; // the sales screen's origin and segment of the sale
    int segmentoVenta = 0;
    // Enables the sales screen's tariff timer (lActivaTarifasTurno).
    std::function<void()> activaTimerTarifas;
    // Asks the origin and segment of the sale (frmSegmento) and writes them into the state.
    std::function<void(DesgloseCobro &)> pideSegmento;
};

// What the ticket print at the end of the close shows, taken when the checks passed.
struct ValoresCierre
{
    Importe recibido;
    Importe cambio;
    bool datosCliente = false;
    int formaPagoCajon = 0; // the first row's method, which may keep the drawer shut
};

// Runs the checks in order: zero ticket, tenders, invitations, rooms, cash received, printer, tips
// marks, room balance and credit, customer box, origin and segment, the row of the tips. Nothing
// when a check refused the charge (its notice already shown); a failure is a lookup that did not
// run, for the caller to tell. The drawer is not the checks' to open: the close that goes ahead
// opens it (AbreCajonCobro).
Result<std::optional<ValoresCierre>> ChequeaCierre(
    DesgloseCobro &d, const ContextoVenta &ctx, FuenteLineas &lineas, const EntradaCierre &entrada);

// The drawer of a charge, once its close has committed (lAbreCajon): a close refused, because
// another terminal changed the table meanwhile, or failed leaves it shut, so it never shows cash
// for a ticket that was not closed. With `camarero` the opening is logged as "APERTURA CAJON"
// for him; a failed log row is the failure.
Status AbreCajonCobro(
    printing::LlamadorCajon llamador, int dpto, int formaPago, std::optional<int> camarero);

} // namespace kuz::charging
