#pragma once

#include "data/cierre/CierreMesa.h"
#include "data/cobro/RepartoDivision.h"
#include "fiscal/ticketbai/AlmacenTicketBAI.h"
#include "fiscal/ticketbai/ServicioTicketBAI.h"

#include <QString>

#include <functional>
#include <optional>

// TicketBAI at the close of a ticket: the document built from the staged lines, signed and
// chained inside the close's transaction, the stamps on the lines and the detail row; the
// SEND to the authority after the owner's commit, so that a close rolled back later never
// leaves an invoice at the authority that the counter gives again.
namespace kuz::fiscal::ticketbai {

// Put before txtZoom's text when the signer could not be reached; when an earlier document of
// the department waits unsigned and this one waits behind it; when the service was in another
// exchange.
extern const QString kTextoSinConexion, kTextoEnCola, kTextoOcupado;

// One close's TicketBAI step: what it needs of the window, and what it leaves.
struct PasoTicketBAI
{
    ServicioTicketBAI *servicio = nullptr;
    int idCliente = 0; // the invoiced customer, with the customer box ticked
    std::function<void(const QString &)> antepone; // before the message box's text
    std::function<void(const QString &url)> muestraQr; // the dialog's QR picture

    // Left by the step.
    bool corrio = false; // the ticket went through the step (a detail row is due)
    bool firmado = false;
    QString aviso; // why it is not signed, for `antepone`
    int departamento = 0;
    QString serieFactura;
    int factura = 0;
    QString serieTicket;
    FirmaTBAI firma;
    AjustesTBAI ajustes;
};

// The close's two hooks: `ticketBai` (build, sign, stamp the staged lines, advance the chain)
// and `detalleFiscal` (the detail row, ahead of whatever that hook already held).
void ConectaTicketBAI(data::GanchosCierre &ganchos, PasoTicketBAI &paso);

// After the owner's commit: the SEND of a signed document when the row asks for it, and the
// authority's reply stored. No reply leaves the row queued (ESTADO empty).
void EnviaTrasCierre(Db &db, PasoTicketBAI &paso);

// A document of a ticket already closed and committed (the credit notes of cancellations and
// modifications): the department's chain head locked, the document built from the ticket's
// Tira lines, signed, the stamps on the lines of the document, the detail row and the head
// moved, in one short transaction of its own; then the SEND. Behind a document of the
// department left unsigned it is not signed, and waits in the queue behind it.
struct DocumentoCerradoTBAI
{
    CasoTBAI caso = CasoTBAI::Cobro;
    int departamento = 0;
    QString serieTicket; // the ticket whose lines the document describes
    int nTiquet = 0;
    int numero = 0; // the document's number: the credit number for a credit note
    // The lines that carry the stamps; those of the ticket itself when empty.
    QString serieSello;
    int numeroSello = 0;
    QString serieFactura; // re-sign: the detail row's series, which the document keeps
    Importe dto; // the ticket's discount, a percentage
    // The document's total with VAT; the first line's payments with VAT when unset.
    std::optional<Importe> total;
    // Not signed: a failure that writes nothing, rather than an unsigned document in the queue.
    bool exigeFirma = false;
    bool copiaSiempre = false; // the unsigned copy kept whatever GRABA_XML says
    // What the split kept on the ticket's lines (none when no split made them), when the caller
    // read it already; read from the lines otherwise.
    std::optional<std::optional<data::ParteCobro>> parte;
};
// False when TicketBAI is off or the ticket is not reported; `paso` says what happened.
// A re-sign (CasoTBAI::Refirma, `numero` and `serieFactura` naming the detail row) reads the
// ticket's lines from TiraZ, links to the chain head and moves it, and writes the signing
// columns of its row only: no stamps on the lines, no SEND. It fails, writing nothing, when the
// row or its TiraZ lines are gone, when the row is signed already (by another terminal too: it
// is read again under the chain head's lock), when an earlier document of the department waits
// unsigned ahead of it, and when the signer gives no signature.
Result<bool> FirmaDocumentoCerrado(Db &db, const DocumentoCerradoTBAI &doc, PasoTicketBAI &paso);
// The same inside the caller's open transaction, without the SEND (no re-sign): the head locked
// until the caller's commit or roll-back, the document built and signed, the stamps, the detail
// row and the head moved. The caller runs EnviaTrasCierre after its commit. `paso.servicio`
// unset signs on servicioVentas(), the connection of the window that asked.
Result<bool> FirmaDocumentoEnTransaccion(
    Db &db, const DocumentoCerradoTBAI &doc, PasoTicketBAI &paso);

extern const QString kTextoNoSeEncuentra, kTextoYaFirmado, kTextoNoHayConexion, kTextoNoActivado;
// The re-sign of the TicketBAI window's focused row, on the window's own service.
Result<FirmaTBAI> RefirmaTicketBAI(Db &db, ServicioTicketBAI &servicio, int departamento,
    const QString &serieFactura, int factura);

// The terminal's own connection to the signer, for closes that no window's socket carries: the
// windows' thread's, or one of the calling thread's own (a worker's), made on first use there.
ServicioTicketBAI &servicioTerminal();
// The sales screen's connection, published while the screen is loaded (nullptr withdraws it),
// so that windows below it send on it without knowing the screen.
void PublicaServicioVentas(ServicioTicketBAI *servicio);
// The sales screen's service while one is published, else the terminal's own.
ServicioTicketBAI &servicioVentas();
// The handheld's close: signed and chained inside the close's transaction on the terminal's own
// connection, as the sales screen's close is, so that its link is taken with its number; the
// SEND after the commit with EnviaTrasCierre.
void ConectaTicketBAIHandheld(data::GanchosCierre &ganchos, PasoTicketBAI &paso);

// Whether a numbered ticket whose first payment row is `codigoPago` is reported: TicketBAI on,
// a ticket number, and a first payment neither a room charge nor an invitation.
Result<bool> TicketReportado(int departamento, int nTiquet, const QString &codigoPago);

// The LIST test of the parameters dialog, to the service of the stored row: its answer, or
// nothing when it did not connect or answer in time. A failure when the row is missing or
// cannot be read.
Result<std::optional<QString>> PruebaServicioTBAI(ServicioTicketBAI &servicio);

} // namespace kuz::fiscal::ticketbai
