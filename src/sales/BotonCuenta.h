#pragma once

#include "charging/ImpresoraCuenta.h"
#include "data/tira/CopiasPreticket.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"
#include "printing/bill/DatosPreticket.h"
#include "printing/bill/MaquetaCuenta.h"

#include <QString>

#include <functional>

// The bill key of an open table, as a plain function over what the sales screen (or a handheld)
// knows of the table: it prepares the table and the printer, enforces the copy limit and hands
// the bill to the layout the terminal's switches choose.
namespace kuz::sales {

using printing::bill::EleccionCuenta;
using printing::bill::MaquetaCuenta;
using printing::bill::nombreMaquetaCuenta;

// The layout for the terminal's switches, the page-printer flag `lLaser` ("0" a ticket
// printer; anything else, the empty text of a failed read included, a page printer), the
// department's food-and-drink breakdown and whether the loaded profile is paged.
EleccionCuenta EligeMaquetaCuenta(const QString &lLaser, bool desglosado, bool paginado);
// The layout of the dish-transfer screen's bill, by whether the printer profile loaded and
// whether it is continuous paper: the older bill, the grouped one or the service bill where
// their switches ask, else the standard one; a profile that did not load still gets a bill.
EleccionCuenta EligeMaquetaTraspaso(bool perfilCargado, bool continuo);
using charging::SegundaImpresoraDelCobro;

// Who presses the bill key.
enum class LlamadorCuenta {
    Ventas,
    // The dish-transfer screen, for its destination table: the printer of the terminal's or
    // the screen's department or the default one (no printer question, no second printer),
    // the printer checked first, and the bill alone (no offer, service line or copy limit).
    TraspasoPlatos,
};

// What the bill key works on.
struct ContextoCuenta
{
    LlamadorCuenta llamador = LlamadorCuenta::Ventas;
    int dpto = 0; // the department on screen
    QString mesa; // the table code; empty when no table is chosen
    int camarero = 0;
    int comensales = 0;
    QString turno; // the shift name shown
    platform::Importe total; // the table's total as shown
    bool hayLineas = false; // the table has open lines
    // The current line of the lines grid (the copy count is kept on its table), its ID (0 for
    // none) and its state.
    QString mesaLinea;
    int dptoLinea = 0;
    qint64 idLinea = 0;
    QString edoLinea;
    bool lNif = false; // the header's tax-number flag; set, never cleared here
    bool cDatosCliente = false; // the customer block; cleared at the end of a run
    printing::bill::ContextoVenta venta;
    std::function<void()> activaTimerTarifas;
    std::function<void()> refrescaMesas; // the list of open tables
    std::function<void()> refrescaLineas; // the table's lines, at the end of a run
    // The kitchen send of the table's unsent lines, run at the end when the terminal sends to
    // the kitchen on charging. Empty: nothing is sent.
    std::function<void()> enviaCocina;
};

enum class FinCuenta {
    Impresa, // a layout ran (and told its own failures)
    SinCuenta, // no table, no lines, no printer profile or a layout not available
    Bloqueada, // the copy limit refused it: nothing else ran
    Fallo, // a database failure, told in a notice
};

// Runs the bill key over `c`.
FinCuenta ImprimeCuentaMesa(ContextoCuenta &c);

using data::ReservaCopiaPreticket;

// The bill layouts this installation prints; ImprimeMaquetaCuenta tells any other one.
bool MaquetaCuentaDisponible(MaquetaCuenta m);

// Hands the table to a chosen layout; one not available on this installation is told.
FinCuenta ImprimeMaquetaCuenta(ContextoCuenta &c, const EleccionCuenta &eleccion);

// The invoice key: with lSertolu, the bill as an invoice on printer slot 1 (nPideFactura 1 and
// l5000 "1" while it prints, 0 and "0" after it); then, unless lYevro reads as 0 (a text that is
// no number counts 0), the bill on slot 0 and on slot 1. `imprime` prints one slot.
void FacturaMesa(const std::function<void(int slot)> &imprime);

// One print of the invoice key on printer slot `slot` of the department on screen: nothing
// without a table or lines; the slot's profile is loaded (a missing one has been told, and the
// bill prints all the same, as on a roll); the standard bill of the table.
void ImprimeFacturaMesa(ContextoCuenta &c, int slot);

// The drawer key: a waiter barred from opening it by hand gets "Acceso Denegado" and no pulse;
// anyone else opens the department's drawer. Either way the opening is logged ("APERTURA
// CAJON"); a failed log is told.
void AbreCajonVentas(int dpto, int camarero);

} // namespace kuz::sales
