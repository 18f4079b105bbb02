#pragma once

#include "data/cobro/DesgloseCobro.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "printing/ticket/DatosCobro.h"
#include "terminal/Reinicios.h"

#include <QString>
#include <QVariantList>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The print of a charged document: printer, profile, the layout the terminal's switches choose,
// the spa tickets and the screen's refresh. It runs without the charging window, on a print
// context the window or the handheld close fills, after the close's commit.
namespace kuz::charging {

using platform::Importe;
using platform::Status;

// What the print needs, from the close and from the sales screen.
struct ContextoImpresion
{
    int nDpto = 0; // the charged table's department
    int numTicket = 0; // 0 for a delivery note
    int numAlbaran = 0; // 0 for a ticket
    Importe lRecibido;
    std::optional<Importe> lCambio; // none: the handheld close's empty change
    bool TieneDatosCliente = false;
    int nTarjetaAbonado = 0;
    Importe nDtoPromo;
    QString ResultadoXML_Firma;
    printing::ticket::DatosCobro cobro; // what the charging window shows; zeros elsewhere
    Importe donativo; // the charge's donation (DesgloseCobro::donativo); 0 elsewhere
    QString habitacion0; // room and guest of the charge's first payment row
    QString nombre0;

    // The sales screen.
    QString mesa;
    int camarero = 0;
    int dptoVentas = 0; // the department on screen (its second printer)
    bool segundaImpresora = false; // the window's second-printer toggle
    bool sinImpresion = false; // the screen's no-printing toggle
    bool segundaImpresoraVentas = false; // the screen's second-printer toggle
    QString comensales; // the covers the screen shows
    QWidget *ventana = nullptr; // parent of the printer question
    std::function<void()> activaTimerTarifas;
    std::function<void()> club; // the club-discount dialog
    std::function<void()> limpiaDatosCliente;
    std::function<void()> refrescaLineas;
};

// The layouts a charged document can print with.
enum class Maqueta {
    PreticketAntiguo,
    ReimprimeTicket,
    SoloPagoMicros,
    SoloPago,
    LaserCundro,
    LaserVoskel,
    TicketCerrado,
    TicketLaser,
    ComidaBebida,
    PreticketServicio,
    EscribeLineas,
    TicketFinal,
    PreticketEstandar,
    BonoOferta, // the offer voucher, printed on its own
    // The layouts a closed document is printed again with.
    TicketAntiguo,
    TicketMicros,
    TicketServicio,
    ReimprimeLaserCundro,
};
QString nombreMaqueta(Maqueta m);
// The ticket layouts that find their printer and load its profile themselves.
bool MaquetaCargaImpresora(Maqueta m);

// A layout as the print calls it: a table layout reads the table's lines (the close's staged
// rows), a ticket layout the closed document in Tira.
struct LlamadaMaqueta
{
    Maqueta maqueta = Maqueta::TicketFinal;
    bool deMesa = false;
    bool cabecera = true; // a table layout's header flag
    bool nif = false; // the tax-number flag (lNif)
    bool conCobro = false; // a ticket layout given received, change and customer flag
    QString impresora; // the printer string
    const ContextoImpresion *ctx = nullptr;
    // The closed-ticket layout's QR text and caller, as a reprint hands them.
    QString textoQr;
    QString formOrigen;
    // A cancelling ("A") or rectifying ("M") document names the document it replaces.
    QString cModo;
    int numOriginal = 0;
};

// The switches that choose the layout, as the terminal and the department have them.
struct Interruptores
{
    bool perfilCargado = true;
    QString lQuensa = QStringLiteral("0");
    bool comprimido = false;
    QString lImprimeSolopago = QStringLiteral("0");
    QString lImpresoraMicros = QStringLiteral("0");
    QString lLaser = QStringLiteral("0");
    int nImpLineas = 0;
    QString lImpresionCundro = QStringLiteral("0");
    bool lImpresionVOSKEL = false;
    bool ListarTiquetNuevo = false;
    bool lImprimeTicketDesglosado = false;
    QString lFormatoImpHestrava = QStringLiteral("0");
    bool lGeneraXMLFiscal = false;
    bool sinImpresion = false;
};

// The layout of the first rule that applies; none when the closed-ticket rule applies with the
// no-printing toggle pressed (nothing prints).
std::optional<LlamadaMaqueta> EligeMaqueta(const Interruptores &s);

// The layout functions: each layout prints as itself. Tests install their own; nullptr puts the
// default back.
using FuncionMaqueta = std::function<Status(const LlamadaMaqueta &)>;
void InstalaMaqueta(Maqueta m, FuncionMaqueta f);
void ReiniciaMaquetas();
inline const terminal::Reinicio reinicioMaquetas { QStringLiteral("charging/ImprimeTicket"),
    &ReiniciaMaquetas };

// Runs the layout of `llamada`: the installed one, else its own default.
Status ImprimeConMaqueta(const LlamadaMaqueta &llamada);

// The offer voucher of document `ticket` of department `dpto`: the offer's description, the
// establishment, the department, the moment and the number, as typed (no code-page conversion),
// on that department's ticket printer with its own profile's cut and copies, asking to retry
// while it is not ready. An offer without its DetalleOfertas row prints nothing; a printer
// without a profile is told and prints nothing. Tests may install Maqueta::BonoOferta instead.
Status ImprimeBonoOferta(int ticket, int dpto, int oferta);

// A print step of document (`ticket`, `albaran`) that failed: "paso: error" joins `fallos` and
// the error log ("IMPRESION"), for the caller to tell once the printing is over.
void AnotaFalloImpresion(
    QStringList &fallos, const QString &paso, const QString &error, int ticket, int albaran);

// Prints the charged document of `ctx`. Every step that fails is logged and skipped, so that the
// later ones (spa tickets, refresh) still run; the failures come back joined, for the caller to
// tell. Nothing when all went.
QStringList ImprimeTicket(const ContextoImpresion &ctx);
// Whether ImprimeTicket(ctx) will print from the close's staged copy of the table (a table
// layout) rather than from the document in Tira, read as it will read it but asking nothing,
// loading nothing and telling nothing; none when that is known only at the print (the
// department's two printers ask which, the remote desktop's printer is set up there, the spa
// tickets), or a reading failed. No print at all is false.
std::optional<bool> ImpresionLeeCopia(const ContextoImpresion &ctx);
// The reads of the closed document (its number in `ctx`) that ImprimeTicket(ctx) makes first,
// as the layout it will choose makes them, known without asking or loading anything: a close
// sends them with its commit. None where the layout is known only at the print.
std::vector<std::pair<QString, QVariantList>> LecturasImpresion(const ContextoImpresion &ctx);
// The charge's own values in the print's context: the discount's shares, the total, the
// donation and the first payment row's room and guest (the all-inclusive offer looks the room
// up).
void ValoresCobroImpresion(ContextoImpresion &ctx, const data::DesgloseCobro &d);

} // namespace kuz::charging
