#pragma once

#include "documents/RutinasReemision.h"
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
    // Every line names its product by the catalogue, in capitals, whatever its own text.
    bool descripcionCatalogo = false;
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
// ReemiteAlbaran: a delivery note of TiraZ.
inline constexpr VarianteCopia kCopiaAlbaran { .siempreFactura = true,
    .preciosCero = true,
    .sangriaPagoIncluido = 20,
    .descripcionCatalogo = true };
// ReemiteTiquetPDF: a document of TiraZ into a PDF file.
inline constexpr VarianteCopia kCopiaPdf { .preciosCero = true,
    .sangriaPagoIncluido = 15,
    .cabeceraPdf = true,
    .xTotalIncluido = 8,
    .invitacionPta = false };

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
    // The page form (lLaser not "0", which the header reads too): drawn on the page given to
    // EscribeCopiaTiquet.
    bool pagina = false;
    // The job begins with the profile's initialisation and, on continuous paper, ends with its
    // cut (lLaser is not "1"; off with the page form for lLaser "1").
    bool conCodigos = true;
};

// The page set-up of a copy on an open page printer: the terminal's page font (lTipoLetraLaser,
// lTamañoLetraLaser) and bin, the margins nCabecera and nMargenIzq, the point at the top margin.
void PreparaPaginaCopia(printing::DispositivoPagina &d);

// The outlet's header and the customer block, written after the initialisation; the copies
// differ in what they ask of it.
using EscribeCabeceraCopia = std::function<platform::Status(printing::TrabajoTexto &)>;
// What the history copy asks: Cabecera2 of the document's department and customer, with the
// company's tax number, and its address on continuous paper.
platform::Status CabeceraCopia(printing::TrabajoTexto &trabajo, const CopiaTiquet &copia);

// Writes the copy into `trabajo` and, for the page form, onto `dispositivo`: the page printer
// ObjImpresion, already open with its font set (the header sets the margins; the document is
// ended here, or dropped on a failure). `cabecera` replaces CabeceraCopia. Returns the copies
// the raw job goes out in: the profile's for a cash or card slot with VAT added, else 0 (one
// copy). A database failure comes back as a failure.
platform::Result<int> EscribeCopiaTiquet(const CopiaTiquet &copia, const VarianteCopia &variante,
    printing::TrabajoTexto &trabajo, printing::DispositivoPagina *dispositivo,
    const EscribeCabeceraCopia &cabecera = {});

// A piece written for the receipt printer as it is drawn on the page: the printer's line and
// corner bytes (196, 218, 191, 192, 217) become the box characters ─ ┌ ┐ └ ┘, the other bytes
// are read in the job's code page, and the profile's size sequences are left out (they count in
// the widths of the receipt, not on the page).
QString TextoPagina(const QByteArray &pieza, const QString &codigoPagina);

// lLaser as a department's page flag leaves it, for good; a department not found counts as "0".
platform::Status laserDepartamento(int dpto);
// Prints one copy of the document `consulta` finds through the history runner, in `variante`, on
// the window's printer (or its screen, `conPantalla`) or the page as lLaser says; a failure is
// told. `fechaNegocio`: as CopiaTiquet's.
void imprimeCopia(const printing::ticket::ConsultaDocumento &consulta, const SeleccionAnalisis &sel,
    int numero, bool conPantalla, const VarianteCopia &variante, const QDate &fechaNegocio);

// The history copy of the number `p.tiquet` (a delivery note's when CmbTipo is not "Tickets"):
// in the window's department, else for a ticket in `p.departamento`, which then goes into
// cCodDpto; with neither, "Debes seleccionar un Departamento" and nothing printed. A ticket is
// looked for in the window's hotel dates, a delivery note on any date. lLaser becomes the
// terminal's stored one with lImpresoraPred, else the department's page flag when it was "0",
// and stays so. The job goes where the window's cImp says, or to the screen's viewer.
ResultadoReemision ReemiteTiquet(QWidget *ventana, const PeticionReemision &p);
// Today's copy of the ticket `p.tiquet` of the window's department, from Tira: no department
// chosen says "Debes seleccionar un Departamento" and reads nothing; lLaser becomes the
// department's page flag; cImp's screen destination is a text like any other; cCodDpto is left
// as it is.
ResultadoReemision ReemiteTiquetX(QWidget *ventana, const PeticionReemision &p);
// Puts both in the reprint routine table.
void registraReemisionTexto();

} // namespace kuz::documents
