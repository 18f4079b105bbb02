#pragma once

#include "documents/TablasFormaPago.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "stats/listado/SeleccionEstadistica.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>
#include <vector>

namespace kuz::platform {
class Db;
}

namespace kuz::stats {
class ContextoListado;
}

// "LISTADO DE FACTURAS": the closed tickets or delivery notes of one business day and Z of
// TiraZ, by totals or with every line, through the connection's own work tables.
namespace kuz::documents {

// What the invoice listing window hands a run besides the kit's selection (whose destination,
// department bounds and dates it fills): the date box as typed, the Z box, the kind and the
// currency of the terminal's department.
struct FacturasDia
{
    QString cFecha;
    QString cZ; // blank: Z 1; no whole number: nothing is selected
    bool albaran = false;
    QString moneda = QStringLiteral("EUR"); // cMonedaDpto: "EUR", "PTA"; others print no amounts
};

// The date box read as the system's short date ("30/12/2026", "30/12/26"); nothing when it is
// blank or no date.
std::optional<QDate> LeeFechaFacturas(const QString &texto);

// The kit's selection of a run: the destination caption, the department code (blank: all) as
// both bounds, the day as both dates.
stats::SeleccionEstadistica SeleccionFacturas(
    const QString &cImp, const QString &cCodDpto, const QDate &fecha);

// One document of the totals shape (LFacturas).
struct FacturaTotales
{
    QString Dpto;
    int Departamento = 0;
    int numero = 0; // N_Tiquet, or Albaran for delivery notes
    QString Habitacion;
    QString Reserva; // blank unless it reads as a number above 0
    QString Nombre;
    std::array<int, 5> fp {};
    std::array<platform::Importe, 5> imp {};
};

// One line of the detail shape (LFacturasDetalle).
struct FacturaLinea
{
    QString Dpto;
    int Departamento = 0;
    int numero = 0;
    QVariant Sec;
    QVariant Uni;
    QString Producto;
    platform::Importe SubTotal; // units × price less the line's Dto per cent
    std::array<int, 5> fp {};
    std::array<platform::Importe, 5> imp {};
};

// Fills the connection's work table of that shape with the selection's rows (one bound
// INSERT .. SELECT after emptying it) and reads it back in the selection's order. The tables are
// per connection: two terminals never see each other's. Call inside the run's ReadTransaction,
// after creaTablasFacturas.
platform::Status creaTablasFacturas(platform::Db &db);
platform::Result<std::vector<FacturaTotales>> SeleccionaTotales(
    platform::Db &db, const stats::SeleccionEstadistica &sel, const FacturasDia &dia);
platform::Result<std::vector<FacturaLinea>> SeleccionaDetalle(
    platform::Db &db, const stats::SeleccionEstadistica &sel, const FacturasDia &dia);

// The department whose payment methods head the tables: the chosen one, else the terminal's.
int DepartamentoFormas(const stats::SeleccionEstadistica &sel, int nCodDpto);

// The listing by totals: a block per document with its payment slots, each department's and
// the listing's totals by payment method (in `tablas`, loaded here with the department's
// methods) and totals, with 7 % VAT added. "No existen datos..." when nothing is selected.
platform::Status ListadoFacturasTotales(
    stats::ContextoListado &contexto, const FacturasDia &dia, TablasFormaPago &tablas);
// The detailed listing: every document's payments and lines, its total, each department's
// and the listing's totals with 7 % VAT added.
platform::Status ListadoFacturasDetalle(stats::ContextoListado &contexto, const FacturasDia &dia);

} // namespace kuz::documents
