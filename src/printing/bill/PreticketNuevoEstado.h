#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "printing/TrabajoTexto.h"
#include "printing/bill/DatosPreticket.h"
#include "printing/page/DispositivoPagina.h"

#include <QByteArray>
#include <QSqlRecord>
#include <QString>

#include <functional>
#include <optional>

// The page bill of an open table: the values its sections share while one run draws the bill
// on a page printer, in centimetres, and writes its text-printer lines into a print file of
// its own. The run fills the table-level values and the first row before the line body; each
// section is a function over this state, called in order.
namespace kuz::printing::bill {

struct EstadoPreticketNuevo
{
    // ---- The bill's arguments ----
    int IdDepartamento = 0; // the table's department: its lines, profile and guest lookups
    QString Mesa; // the table code
    int Camarero = 0; // the waiter in the header and on the lines
    bool lNif = false; // the header's tax-number lines
    bool lPapelContinuo = true;
    // Who asked: the sales screen, the charging dialog, anything else (handheld). Stands for
    // the active window's name.
    Llamador origen = Llamador::Ventas;
    ContextoVenta venta; // the sales screen's department, total and toggles
    ContextoCobro cobro; // the charging dialog's captions (food and drink percentages, ...)
    bool lLeeDeTemporal = false; // printed from the connection's staging copy of a close
    // The sales screen's open-tables refresh after the default payment (none for a handheld).
    std::function<void()> refrescaMesas;

    // ---- Outputs ----
    DispositivoPagina *pagina = nullptr; // the page document being drawn
    // The text print file's lines: CP1252 text, CR LF after each line.
    TrabajoTexto texto { QStringLiteral("CP1252") };

    // ---- Table-level values, from the first row ----
    LineasPreticket lineas; // every row by Secuencia (the first row read) and the groups
    double nFactorIva = 0; // 1 + rate/100 prices with tax, rate/100 tax on top, 0 none
    platform::Importe nDtoClub; // the club discount amount
    double nDto = 0; // the discount percentage
    int nComensalesMesa = 0;
    bool lEscoteMesa = false;
    int nMesaEscote = 0;
    int nTiquetMesa = 0; // 0 for a delivery note
    int nAlbaran = 0;
    int nInvitacionMesa = 0;
    QString cNombreHuesped;
    QString cIdiomaHuesped;
    QString cHabitacionAllInc; // "S": the table's room is all-inclusive
    QString cMonedaDpto; // "PTA", "EUR" or "EUI"

    // ---- Running values of the sections ----
    platform::Importe nTotalBruto; // the lines as priced, then the total to pay
    platform::Importe nTotalNeto; // the lines net of tax, each rounded
    // Line body
    int nFormaPagoMesa = 0; // method of the first slot, then of the last slot read
    int nTipoFormaPago = 0; // its kind; 3 an invitation, -1 a method without a row
    platform::Importe nCosteUnidad; // unit cost of a line valued at cost
    platform::Importe nImporteConDto; // the current line after the table or club discount
    int nOrdenAnterior = 0; // course of the previous group
    // Totals
    platform::Importe nImporteDto; // the percentage discount's amount
    // With prices holding VAT and a percentage: the lines after their shares of the discount,
    // summed, as the charge worked it out (LineasDescontadas).
    std::optional<platform::Importe> nTotalDescontado;
    platform::Importe nTotalAntesDto; // tax on top: the total before the percentage discount
    // Payments
    platform::Importe nImportePago; // amount of the slot being listed, then of the last one
    QByteArray cDescFormaPago; // the slot's method, converted, in 10 columns

    // The first row of the table's lines (the run calls the sections only when there is one).
    const QSqlRecord &primera() const { return lineas.filas.front(); }
};

// The sections, in the order the run calls them.
// The line body: one row per group (course headers under course order), the text rows for
// text printers; builds nTotalNeto and nTotalBruto.
platform::Status CuerpoPreticketNuevo(EstadoPreticketNuevo &e);
// The totals: the opening rows, base, tax, discounts and total by the tax form, the currency
// and the first slot's kind; leaves nTotalBruto as the total to pay. The run reads the first
// slot (nFormaPagoMesa, nTipoFormaPago, nImportePago) before calling it.
platform::Status TotalesPreticketNuevo(EstadoPreticketNuevo &e);
// The payment block: the table's default payment written on its lines, then the slots the
// lines carried when the run read them.
platform::Status PagoPreticketNuevo(EstadoPreticketNuevo &e);

} // namespace kuz::printing::bill
