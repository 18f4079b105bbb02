#pragma once

#include "charging/ImprimeTicket.h"
#include "platform/core/Result.h"
#include "printing/ticket/QrDocumento.h"

#include <QSqlRecord>
#include <QString>

// A closed document of the day printed again: the layout the terminal's switches choose for its
// kind, and the fiscal QR it carries. Nothing is written and no number is taken.
namespace kuz::charging {

// The switches a reprint chooses its layout by; lLaser is the department's page-printer setting.
struct InterruptoresReimpresion
{
    QString lQuensa = QStringLiteral("0");
    QString lTicketComp = QStringLiteral("0");
    QString lImprimeSolopago = QStringLiteral("0");
    QString lImpresoraMicros = QStringLiteral("0");
    QString lLaser = QStringLiteral("0");
    QString lImpresionCundro = QStringLiteral("0");
    QString lFormatoImpHestrava = QStringLiteral("0");
    bool ListarTiquetNuevo = false;
    bool verifactu = false; // lActivadoConexionVeriFactu
    bool ticketbai = false; // lActivadoConexionTicketBAI

    // As the terminal has them now.
    static InterruptoresReimpresion deTerminal();
};

struct EleccionReimpresion
{
    Maqueta maqueta = Maqueta::TicketFinal;
    // Whose QR the closed-ticket layout carries.
    printing::ticket::SistemaFiscal qr = printing::ticket::SistemaFiscal::Ninguno;
};

// The first row that applies for a ticket or for a delivery note. A ticket under the new
// closed-ticket layout with no fiscal link prints it without QR, as after a charge; a delivery
// note gets the paid ticket when the new layout is off, and no QR of Verifactu (it has no
// invoice identifier of its own).
EleccionReimpresion EligeMaquetaReimpresion(const InterruptoresReimpresion &s, bool albaran);

// The QR text and TicketBAI identifier of the list row `fila` (N_Tiquet, SerieTicket,
// Huella_TBAI, URL_QR_TBAI) in `departamento`: Verifactu's stored validation URL for the series
// and number, TicketBAI's stored address and identifier. Empty for a delivery note, for none
// stored and with no system.
platform::Result<printing::ticket::BloqueQr> QrReimpresion(
    const QSqlRecord &fila, int departamento, printing::ticket::SistemaFiscal sistema);

// lLeeDeTemporal on while it lives, off after it whatever the layout did: the layouts then read
// the closed document.
struct LecturaDeTemporal
{
    LecturaDeTemporal();
    ~LecturaDeTemporal();
    LecturaDeTemporal(const LecturaDeTemporal &) = delete;
    LecturaDeTemporal &operator=(const LecturaDeTemporal &) = delete;
};

// Runs the closed document's layout `llamada` of `departamento` on its printer, the
// department's ticket printer when it names none, loading that printer's profile for the layouts
// that do not load it themselves. The layout's failure comes back.
platform::Status ImprimeDocumentoDpto(int departamento, LlamadaMaqueta llamada);

// Prints again the document of list row `fila` (N_Tiquet, Albaran, SerieTicket, Huella_TBAI,
// URL_QR_TBAI) of `departamento`. lLaser becomes the department's page-printer setting and
// stays so; the layouts read the closed document while lLeeDeTemporal is on. `impresora` is the
// printer chosen for the call, empty for the department's. The layout's failure comes back.
platform::Status ReimprimeDocumento(
    int departamento, const QSqlRecord &fila, const QString &impresora = QString());

} // namespace kuz::charging
