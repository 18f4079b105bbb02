#pragma once

#include "platform/core/Result.h"
#include "printing/TrabajoTexto.h"
#include "printing/ticket/DocumentoCerrado.h"
#include "printing/ticket/TicketFinal.h"

#include <QSqlRecord>
#include <QString>

#include <functional>
#include <optional>

// What the closed-document text layouts share around their own lines: which document each one
// picks, the department's ticket printer and its profile, the print job and its send with the
// retry question. A layout only writes its lines; no print takes a number.
namespace kuz::printing::ticket {

// The text layouts ticket management and the compressed departments print closed documents
// with, beside the paid ticket.
enum class MaquetaTexto {
    Comprimido, // ReimprimeTicket: 35 columns, ungrouped rows
    Antiguo, // ImprimeTicketAntiguo: the legacy layout of lQuensa terminals
    Servicio, // ImprimeTicketServicio: lFormatoImpHestrava
    Micros, // ImprimeTicketMicros: lImpresoraMicros
    ComidaBebida, // ImprimeTicketComidaBebida: food and drink subtotals
};

// The document a layout prints for `llamada`, by its own rule: the compressed and the food and
// drink tickets by their ticket number (numDocumento) when PreFactura is "0" or the call names a
// ticket, else by the delivery note numAlbaran; the others by the delivery note numDocumento when
// PreFactura is not "0" and the call names no ticket, else by the ticket numDocumento.
SeleccionDocumento SeleccionMaquetaTexto(
    MaquetaTexto maqueta, const QString &preFactura, const LlamadaTicketFinal &llamada);

// The printer a ticket goes to: the string whose profile is loaded, and the device the job is
// sent to.
struct DestinoTicket
{
    QString cadena;
    QString dispositivo;
};

// The department's ticket printer, or the terminal's default printer when lImpresoraPred is on
// and the layout honours it (`predeterminada`). A remote desktop's renamed printer is found by
// its name before "(".
platform::Result<DestinoTicket> DestinoTicketDpto(int dpto, bool predeterminada);
// The same after the charge's own rules, first that applies: the invoice printer (lSertolu with
// nPideFactura 1) or the charge's second-printer toggle (`segunda`) take the department's second
// printer, lImpDptoAll the terminal department's ticket printer.
platform::Result<DestinoTicket> DestinoTicketCobro(int dpto, bool segunda);

// A copy of the job to the editor in test mode (lTest).
void PrevisualizaTicketTexto(const TrabajoTexto &trabajo);

// The job on `destino`: its preview (PrevisualizaTicketTexto), then the whole file, or page
// by page on a paged profile, `copias` times (0 sends one), asking to retry while the printer
// refuses it. False when the person gave up; the print file is then removed.
platform::Result<bool> EnviaTicketTexto(
    const TrabajoTexto &trabajo, const DestinoTicket &destino, int copias);
// The same send without the preview; `guardaAlRendirse` keeps the print file in the temporary
// folder when the person gives up.
platform::Result<bool> EnviaTrabajoTexto(const TrabajoTexto &trabajo, const DestinoTicket &destino,
    int copias, bool guardaAlRendirse = false);

// One closed document being written by a text layout.
struct DocumentoTexto
{
    LlamadaTicketFinal *llamada = nullptr;
    DocumentoCerrado documento; // rows by Secuencia, and the grouped lines without promotion split
    bool albaran = false; // picked by its delivery-note number
    double nValorIva = 0; // DevuelveIva of the document's department: above 1 VAT included
    TrabajoTexto trabajo; // in the code page of the printer whose profile was just loaded
    int copias = 0; // the layout's copy count; 0 sends one
    // A history reprint's printer (ReemisionHistoria): the string chosen and its device; empty
    // for the screen.
    DestinoTicket destino;

    const QSqlRecord &primera() const { return documento.filas.at(0); }
    bool incluido() const { return nValorIva > 1; }
};

// Writes the layout's lines into `d.trabajo`. False: nothing is to be sent (a notice has told
// why).
using EscribeDocumentoTexto = std::function<platform::Result<bool>(DocumentoTexto &d)>;

// A reprint from the history window: the document its lookup finds (in place of the layout's
// own selection) and the window's destination.
struct ReemisionHistoria
{
    ConsultaDocumento consulta; // its department set: the window's choice
    // "<< Por Pantalla >>" (the screen), a printer string ("device;port"), or empty: the
    // document's department's ticket printer; any other text names no printer. With
    // lImpresoraPred on, the terminal's default printer, whose profile is not loaded.
    QString cImp;
    bool conPantalla = true; // false: "<< Por Pantalla >>" is a text like any other
    // false: a layout without a page form, whose text job is loaded and sent whatever lLaser
    // says.
    bool conPagina = true;
    // Shows a finished job on the screen: for the screen destination, and under lTest "1"
    // besides the send.
    std::function<void(const TrabajoTexto &)> muestra;
};

struct OpcionesTexto
{
    MaquetaTexto maqueta = MaquetaTexto::Comprimido;
    bool impresoraPredeterminada = false; // lImpresoraPred may send it to the default printer
    bool destinoCobro = false; // DestinoTicketCobro's rules come first
    Agrupacion agrupacion {}; // how `documento.lineas` are grouped
    // A history reprint: the lookup first ("No existe ese Tiquet" when it finds nothing), then
    // the destination; lLaser "1" (the page form, which the layout draws itself) loads no
    // profile and sends nothing. A send given up keeps its file in the temporary folder.
    // `agrupacion` and `maqueta` play no part.
    std::optional<ReemisionHistoria> historia {};
};

// Prints the document `llamada` names with `escribe`. A selection value of 0 is a failure
// naming the document, and nothing prints. A printer not set or without a profile is told
// ("...aún no está definida...", "...aún no está configurada...") and nothing prints; a
// document without rows prints nothing; neither is a failure. On return numDocumento is the
// number the document was picked by and `enviado` says whether the job was taken. Any failure
// comes back naming the document.
platform::Status ImprimeDocumentoTexto(LlamadaTicketFinal &llamada, const OpcionesTexto &opciones,
    const EscribeDocumentoTexto &escribe);

} // namespace kuz::printing::ticket
