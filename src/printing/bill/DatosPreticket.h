#pragma once

#include "data/cobro/DescuentoTicket.h"
#include "data/lookups/Precios.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

// The bill of an open table as data: the table's lines as they were numbered and marked
// pending, grouped for printing, with the values every section of a bill layout reads. Nothing
// here knows a printer; the layouts render it.
namespace kuz::printing::bill {

// Who asks for the bill: the sales screen, the charging dialog, anything else (handheld,
// split, transfer). Some rules look at it instead of at a window's name.
enum class Llamador { Ventas, Cobro, Otro };

// What the sales screen shows when the bill is asked for.
struct ContextoVenta
{
    int codDpto = 0; // the department on screen: its counters number the bill
    bool segundaImpresora = false; // the second-printer toggle
    bool noImpresion = false; // the no-print toggle
    platform::Importe total; // the table total shown
    data::EstadoTarifas bTarifa {}; // the three tariff keys pressed
    int idClienteTicket = 0; // the customer typed for the ticket, 0 for none
    bool datosCliente = false; // the customer block is asked for (cDatosCliente)
};

// What a charge in progress hands the bill; other callers leave the defaults.
struct ContextoCobro
{
    bool enCobro = false; // the charging dialog asks
    bool segundaImpresora = false; // its second-printer toggle
    QString habitacion0; // room and name of its first payment row
    QString nombre0;
    // The food and drink discount percentages as the dialog shows them (PorcentajeCobro reads
    // them as numbers), and the table total, which stands in for the sales screen's while a
    // close prints from its staging copy.
    QString captionComida = QStringLiteral("0");
    QString captionBebida = QStringLiteral("0");
    platform::Importe total;
    bool datosCliente = false; // its customer-data box is ticked (Check1)
    int tipoDtoPersonal = 0; // the kind of staff discount chosen, 0 for none (TipoDtoPersonal)
    // The amount received, the change and the donation, as the dialog shows them.
    QString recibido = QStringLiteral("0");
    QString cambio;
    QString donativo = QStringLiteral("0");
    // The charge's tips (cTips); none outside a charge, where the table's Tips stand in.
    std::optional<platform::Importe> tips;
};

// One printed line of the bill: the table's lines of one product at one price, description,
// charge kind and printing flags, with their units summed.
struct LineaAgrupada
{
    int primero = 0; // smallest line number, or smallest course under course order
    int departamento = 0;
    QString mesa;
    QVariant desc; // the free description; Null when none
    int categoria = 0;
    int codigo = 0;
    double sumaUnidades = 0;
    platform::Importe importe; // unit price
    bool sinPrecio = false; // the price is Null (importe then 0)
    QString tipoCargo;
    int noImprimir = 0;
    int noAplicaDto = 0;
    QVariant motivoInvitacion;
    // Read only when grouping by type: the product's type (0 food, 1 drink) and its own
    // not-to-print mark.
    int tipo = 0;
    bool productoNoImprimir = false;
};

// Where the bill reads the table from.
struct OrigenPreticket
{
    int departamento = 0;
    QString mesa;
    bool staging = false; // the connection's staging copy of a close (TiraTemp)
    bool ordenPlatos = false; // grouped lines in course order (never for the staging copy)
    bool ordenPlatosStaging = false; // course order for the staging copy too (the page bill)
    bool secuenciaYOrden = false; // rows by line number, then course (never the staging copy)
    bool filasPorOrden = false; // rows by course, then line number (either copy)
    bool sinTipoCargo = false; // the grouped lines do not part by charge kind (read as empty)
    // Grouped lines in family order (Categorias.Orden), only of families Categorias holds.
    bool ordenFamilia = false;
    // Grouped lines by product type, then first booking; a line whose product is not in the
    // catalogue is left out of them (never of the rows).
    bool porTipo = false;
};

// The table as the bill sees it: its rows by line number and its grouped lines.
struct LineasPreticket
{
    std::vector<QSqlRecord> filas; // every column, ordered by Secuencia
    std::vector<qlonglong> ids; // the rows' IDs, in the same order
    std::vector<LineaAgrupada> agrupadas;
};

// How the bill is numbered.
struct Numeracion
{
    int contadorDpto = 0; // the department whose counters give the number (on screen)
    int camarero = 0; // written on every line
    bool albaran = false; // a delivery note (pre-invoice mode with lEsAlbaran)
    // Pre-invoice mode on an open table: the kind is the one its close will choose while the
    // charge is not known, a delivery note for a table worth nothing and a ticket otherwise;
    // `albaran` is not read.
    bool porMesa = false;
    bool sinAlbaran = false; // lNoAsignaAlbaranPreticket outside a close: number 0, none taken
    // A ticket (not a delivery note) without a number takes none and keeps 0
    // (lNoAsignaAlbaranPreticket in pre-invoice mode).
    bool sinTiquet = false;
    bool soloNumero = false; // only the number is written: the waiter and the state stay
    bool comensalesCero = false; // the rows' covers are set to 0 too (the rows read keep theirs)
    bool invitacionCero = false; // the rows' invitation ticket (TicketInvitacion) is set to 0 too
    // The pre-invoice's invitation kind, after the delivery note: a table its dialog marked as
    // an invitation (TicketInvitacion on the first line, no ticket or delivery-note number)
    // keeps that number, takes no other and is marked with both 0.
    bool invitacion = false;
};

struct NumeroPreticket
{
    int tiquet = 0; // 0 for a delivery note
    int albaran = 0; // 0 for a ticket
    bool esAlbaran = false; // numbered as a delivery note (its number may be 0)
    int invitacion = 0; // the invitation number, for the invitation kind only
    bool esInvitacion = false;
    bool tomado = false; // a counter moved
};

// The rows and grouped lines of a table, every value bound.
platform::Result<LineasPreticket> LeeLineasPreticket(
    platform::Db &db, const OrigenPreticket &origen);

// Every row as an item of its own, with its own units, in the rows' order.
platform::Result<std::vector<LineaAgrupada>> LineasSinAgrupar(const std::vector<QSqlRecord> &filas);

// Numbers the table and marks its lines pending, in one step no other terminal can interleave
// with: the table's lines are locked and read, the number on its first line is kept or, while
// it is 0, taken once from the counters of `numeracion.contadorDpto`, and exactly the rows read
// get the waiter, 'Pendiente' and the numbers. Runs in the transaction open on `db` (under a
// savepoint, never ending it) or in one of its own. `lineas` receives the rows as marked. An
// empty table numbers nothing.
// The grouped lines' amounts (price times units, to cents) after their shares of `pct` per cent
// taken once off those that take discounts, as the charge works it out
// (data::LineasConDescuento), in the lines' order.
platform::Result<std::vector<platform::Importe>> LineasDescontadas(
    const std::vector<LineaAgrupada> &lineas, double pct);

// The grouped lines' amounts after every discount of the ticket, and the total they add up to:
// what the charge takes for them. The percentage `pct` is shared as LineasDescontadas shares it;
// the club amount `club` (net of VAT) comes off after it through the one reckoning (the VAT put
// on once where `factor` above 1 says prices hold it), and what it takes off the lines is shared
// over the lines that take discounts as the charge stores it (data::PartesClubLineas): the club's food part by their food and its drink part by their drink,
// the food part being the member's food percentage `pctComida` of their food when `pctBebida`
// is set too. The charge's own reckoning (data::CuentaConDescuentos).
using data::CuentaDescontada;
platform::Result<CuentaDescontada> LineasCuentaDescontada(const std::vector<LineaAgrupada> &lineas,
    double pct, platform::Importe club, double factor, double pctComida, double pctBebida);

platform::Result<NumeroPreticket> NumeraPreticket(platform::Db &db, const OrigenPreticket &origen,
    const Numeracion &numeracion, LineasPreticket &lineas);
// Called right after a numbering in a transaction of its own has committed, before the bill
// goes on; empty unless a test sets it (to act as another terminal in between).
std::function<void()> &GanchoTrasNumerar();

} // namespace kuz::printing::bill
