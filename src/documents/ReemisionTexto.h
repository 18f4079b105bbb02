#pragma once

#include "platform/core/Result.h"
#include "printing/TrabajoTexto.h"
#include "printing/ticket/DocumentoCerrado.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <functional>

// The 52-column copy of a closed ticket or delivery note that the history browser reprints:
// the copy mark and header, the grouped lines, the totals and taxes of the department's price
// mode, the payment slots, the discount, tips, thanks and signature. It writes the receipt
// printer's job, or, with lLaser on, draws on a page printer and keeps in the job only the
// lines the page has no place for. Today's copy (from Tira) differs by a few points, a table.
namespace kuz::printing {
class DispositivoPagina;
}

namespace kuz::documents {

// Where today's copy differs from the history copy.
struct VarianteCopia
{
    bool siempreFactura = false; // the document line always names a ticket ("Factura    : ")
    bool fechaCalendario = false; // the page's date line shows Fecha, not the business date
    bool preciosCero = false; // a line priced 0 prints whatever lNoImprimirPrecio0 says
    int sangriaPagoIncluido = 15; // blanks before a later cash or card slot, VAT included
    // The PDF copy's page header: the number alone on its line ("Albaran: " for a delivery
    // note), waiter and covers on the next; never the lRestPelmok form.
    bool cabeceraPdf = false;
    double xTotalIncluido = 9; // where the enlarged VAT-included total ends on the page
    bool invitacionPta = true; // a first invitation slot has a pesetas form of its own
};
// ReemiteTiquet: a document of TiraZ.
inline constexpr VarianteCopia kCopiaHistoria {};
// ReemiteTiquetX: a ticket of today's Tira.
inline constexpr VarianteCopia kCopiaDia { true, true, true, 20 };
// ReemiteTiquetPDF: a document of TiraZ into a PDF file.
inline constexpr VarianteCopia kCopiaPdf { false, false, true, 15, true, 8, false };

// One copy to write: the document as read, and what the frame decided for it.
struct CopiaTiquet
{
    const printing::ticket::DocumentoCerrado *documento = nullptr;
    int numero = 0; // the number asked for, as printed
    bool albaran = false; // asked for as a delivery note (CmbTipo is not "Tickets")
    // DevuelveIva of the document's department (its first row's): 1 or above, prices include
    // VAT. The currency and the payment methods are that department's too, whatever the sales
    // screen shows.
    double nIvaDpto = 0;
    // The business date the copy prints where the rows keep none (Tira): invalid reads the
    // first row's FechaHotel.
    QDate fechaNegocio;
    // The page form (lLaser not "0"): drawn on the page given to EscribeCopiaTiquet.
    bool pagina = false;
    // The job begins with the profile's initialisation and, on continuous paper, ends with its
    // cut (lLaser is not "1"; off with the page form for lLaser "1").
    bool conCodigos = true;
};

// Writes the copy into `trabajo` and, for the page form, onto `dispositivo` (already open, its
// font and margins set; the document is ended here). `cabecera` writes the outlet's header and
// the customer block after the initialisation; it may be empty. Returns the copies the raw job
// goes out in: the profile's for a cash or card slot with VAT added, else 0 (one copy).
// A database failure comes back as a failure.
using EscribeCabeceraCopia = std::function<platform::Status(
    printing::TrabajoTexto &, printing::DispositivoPagina *, const CopiaTiquet &)>;
platform::Result<int> EscribeCopiaTiquet(const CopiaTiquet &copia, const VarianteCopia &variante,
    printing::TrabajoTexto &trabajo, printing::DispositivoPagina *dispositivo,
    const EscribeCabeceraCopia &cabecera = {});

// A piece written for the receipt printer as it is drawn on the page: the printer's line and
// corner bytes (196, 218, 191, 192, 217) become the box characters ─ ┌ ┐ └ ┘, the other bytes
// are read in the job's code page, and the profile's size sequences are left out (they count in
// the widths of the receipt, not on the page).
QString TextoPagina(const QByteArray &pieza, const QString &codigoPagina);

} // namespace kuz::documents
