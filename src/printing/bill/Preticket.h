#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "printing/CabeceraTicket.h"
#include "printing/TrabajoTexto.h"
#include "printing/bill/DatosPreticket.h"

#include <QString>

#include <functional>
#include <optional>

// The standard bill of an open table (pre-ticket): the run that numbers and marks the table,
// and the values its sections share while they write the 53-column bill into one text job.
// Each section is a function over this state, in its own file; the run calls them in order.
namespace kuz::printing::bill {

struct Preticket
{
    // ---- The bill's arguments ----
    int nDpto = 0;            // the table's department
    QString cCodMesa;         // the table code
    int nCodCamarero = 0;     // the waiter written on every line
    bool lImprimeNif = false; // the header's tax-number flag
    bool lRollo = true;       // a continuous-roll profile
    bool lNoRefrescaMesas = false; // a handheld's bill: the screen's table list stays as it is
    Llamador llamador = Llamador::Ventas;
    ContextoVenta venta;
    ContextoCobro cobro;
    // The screen's open-tables refresh, called by the payments section when it applies.
    std::function<void()> refrescaMesas;
    // The charging dialog's totals recomputed after an all-inclusive tariff.
    std::function<void()> recalculaTotalesCobro;

    // ---- Set by the run ----
    QString cImpresoraPreticket;   // "device;port", empty when none (nothing is sent)
    QString cDispositivoPreticket; // the device name
    double nFactorIva = 0;         // 1 + rate/100 VAT included, rate/100 added on top, 0 none
    bool staging = false;          // printed from the close's staging copy (lLeeDeTemporal)
    bool albaran = false;          // a delivery note
    LineasPreticket lineas;        // the table's rows (first row: slots, discounts) and groups
    platform::Importe dtoClub;     // first row: club discount amount
    int comensales = 0;
    double dto = 0;                // first row: discount percentage
    bool escote = false;           // first row: split bill
    int mesaEscote = 0;
    int nNumeroTiquet = 0;         // 0 for a delivery note
    int nAlbaran = 0;              // 0 for a ticket
    TrabajoTexto trabajo;          // the bill's bytes, line by line

    // ---- Running values of the sections ----
    platform::Importe nTotalPreticket; // the bill total, rounded to 2 as lines are added
    platform::Importe nTotalNeto;      // the lines without VAT
    // Under a percentage with prices holding VAT: the lines' gross sum and their sum after
    // their shares of the discount (the total), set by the lines.
    std::optional<platform::Importe> nTotalDescontado;
    platform::Importe nTotalBruto;
    // Header
    QString cNombreHuesped; // the room's guest; also set by an invitation slot
    QString cIdiomaHuesped; // the guest's language as the hotel gives it; "" with the SQL link
    // The customer typed for the ticket, for the header's customer block (its id is
    // venta.idClienteTicket, cleared once the page form has looked it up).
    DatosCliente datosCliente;
    // Lines, totals and payments
    int nFormaPago = 0;
    int nTipoPago = 0;
    platform::Importe nImportePago;
    platform::Importe nImporteDto;
    platform::Importe nSubtotalPrevio;
    int nCopiasPreticket = 0;
    // Payments: the pending slot stored for the table, the last slot read and whether the
    // slots were walked (when not, the foot prints the lines of a table with no payment).
    platform::Importe nBasePago;
    int nFormaPagoPendiente = 0;
    int nSlotPago = 0;
    QByteArray cDescripcionPago; // the method's description, converted, in 10 columns
    bool lBloquePagos = false;
    // Foot
    bool logoPieImagen = false; // the foot logo goes to the logo program with the print file
    bool sinEnvio = false;      // the foot stopped the bill (no footer file): nothing is sent

    // The first row of the table's lines (callers check that there is one).
    const QSqlRecord &primera() const { return lineas.filas.front(); }
};

} // namespace kuz::printing::bill
