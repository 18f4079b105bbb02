#pragma once

#include "charging/ImprimeTicket.h"
#include "platform/core/Result.h"

#include <QString>

#include <optional>

// The print of a cancelling or rectifying document, after its commit: the layout the terminal's
// switches choose for the writer that made it, handed the new number, the replaced number for
// its heading and the mode, "A" for a cancellation, "M" for a modification. Nothing is written in
// the database.
namespace kuz::charging {

// The writer that made the cancelling document.
enum class RutinaAnulacion {
    Tiquet, // AnularTiquet
    TiquetAbono, // AnularTiquetAbono
    TiquetNegativos, // AnularTiquetNegativos
    Albaran, // AnularAlbaran
    ModificaTiquet, // ModificaSinFiscal, the new document a ticket
    ModificaAlbaran, // ModificaSinFiscal, the new document a delivery note
    EdicionTiquet, // ModificaSinFiscal from the browser's edit, the new document a ticket
    EdicionAlbaran, // the same, the new document a delivery note
};

// "M" for a modification's new document, "A" for a cancelling one.
QString ModoImpresion(RutinaAnulacion rutina);

// The switches the layout is chosen by ("0" off for the texts).
struct InterruptoresAnulacion
{
    QString lQuensa = QStringLiteral("0");
    QString lTicketComp = QStringLiteral("0");
    QString lLaser = QStringLiteral("0");
    QString lImpresoraMicros = QStringLiteral("0");
    QString lFormatoImpHestrava = QStringLiteral("0");
    bool lImprimeTicketDesglosado = false; // the department's (DptoImprimeTicketDesglosado)
    bool ListarTiquetNuevo = false;
    bool ticketbai = false; // lActivadoConexionTicketBAI

    // As the terminal has them now, with the page printer and the split ticket of
    // `departamento`; lLaser becomes that department's setting and stays so.
    static platform::Result<InterruptoresAnulacion> deTerminal(int departamento);
};

// What is printed: the layout, the numbers it reads the document by, and the process-wide values
// it runs under.
struct EleccionAnulacion
{
    Maqueta maqueta = Maqueta::TicketFinal;
    int numTicket = 0; // the lines are read by this N_Tiquet; 0: by Albaran
    int numAlbaran = 0; // nAlbaran while the layout runs
    bool leeDeTemporal = false; // lLeeDeTemporal on for the call
    bool traza = false; // "Entro impresión ticket" + number goes to the trace first
};

// The cancelling or new document `nuevo` made by `rutina`; `nAlbaranAntes` is nAlbaran before the
// print (the legacy layout keeps it) and `tipoFormaPago` the type of the document's first
// payment method (-1 for none). None: nothing is printed (the new closed-ticket layout prints a
// cancelling ticket only under TicketBAI, and then not for a cash or card payment).
std::optional<EleccionAnulacion> EligeMaquetaAnulacion(const InterruptoresAnulacion &s,
    RutinaAnulacion rutina, int nuevo, int nAlbaranAntes, int tipoFormaPago);

struct DocumentoImpresoAnulacion
{
    RutinaAnulacion rutina = RutinaAnulacion::Tiquet;
    int departamento = 0; // the cancelled document's
    int numero = 0; // the new document's: N_Tiquet, or Albaran for a delivery note
    int anulado = 0; // the cancelled or rectified document's number, named in the heading
    int tipoFormaPago = -1; // TipoFormaPago of the first payment slot's method; -1 for none
};

// Prints cancelling or new document `d` on its department's ticket printer under the terminal's
// switches (or `s`), leaving nAlbaran as the choice says. Call it after the commit, never inside
// the transaction: its failure is the layout's, to be told; the document stands.
platform::Status ImprimeAnulacion(const DocumentoImpresoAnulacion &d);
platform::Status ImprimeAnulacion(
    const DocumentoImpresoAnulacion &d, const InterruptoresAnulacion &s);

} // namespace kuz::charging
