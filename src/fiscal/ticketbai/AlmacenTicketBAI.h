#pragma once

#include "data/tira/LineaTira.h"
#include "data/ventas/Arranque.h"
#include "fiscal/ticketbai/FacturaTicketBAI.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"
#include "terminal/Reinicios.h"

#include <QString>

#include <array>
#include <optional>
#include <utility>

// What TicketBAI keeps in the database: the settings row, the chain head of each department,
// the stamps on a ticket's lines, the detail row of each reported document, and the country
// lookups of the recipient block. Every value is bound.
namespace kuz::fiscal::ticketbai {

using platform::Db;
using platform::Result;
using platform::Status;

// The TicketBai settings row.
struct AjustesTBAI
{
    EmisorTBAI emisor;
    QString servidor, puerto, indiceCertificado;
    bool grabaXml = false;
    bool enviaHacienda = false;
    bool modoTest = false;
    bool enviaSerieFactura = false;
    QString urlQr, urlQrTest; // the production and test bases of the QR address
};
// From ConexionBD; nothing when the row is missing (TicketBAI then stays off).
Result<std::optional<AjustesTBAI>> LeeAjustesTBAI();
// The row's values as the sales screen read them.
std::optional<AjustesTBAI> AjustesDeFila(const std::optional<data::AjustesTicketBai> &fila);

// The running settings, which the closes use: set when the sales screen loads (and, later, when
// the parameters dialog saves the row); a process that loaded no sales screen reads the row at
// its first close. Nothing when there is no row. Any thread may read or set them.
Result<std::optional<AjustesTBAI>> AjustesTBAIEnCurso();
void PonAjustesTBAI(const std::optional<AjustesTBAI> &ajustes);
// The row read again into the running settings.
Status RecargaAjustesTBAI();
// Forgotten: the next close reads the row.
void OlvidaAjustesTBAI();
inline const terminal::Reinicio reinicioAjustesTBAI { QStringLiteral("fiscal/AjustesTBAI"),
    &OlvidaAjustesTBAI };

// The department's chain head, locked until the caller's transaction ends (a row lock on
// PostgreSQL; SQLite's write transaction already holds the database). A department that has
// signed nothing yet links to `numero` - 1 of `serie`, signature "0" and `hoy`.
Result<EnlaceTBAI> BloqueaCadena(
    Db &db, int departamento, const QString &serie, int numero, const QDate &hoy);
// The head moves to the document just signed, in the transaction that stores it.
Status AvanzaCadena(Db &db, int departamento, const EnlaceTBAI &firmado);

// A document of the department that was left unsigned and waits in TICKETBAI_DETALLE (the
// lowest number first); nothing when none waits. Read after BloqueaCadena, so that the next
// document waits behind it in the queue rather than linking past it.
struct SinFirmarTBAI
{
    QString serie;
    int numero = 0;
};
Result<std::optional<SinFirmarTBAI>> PrimeroSinFirmar(Db &db, int departamento);

// What the signer answered for one document.
struct FirmaTBAI
{
    QString huella, firma, urlQr, xmlFirmado, respuesta;
};

// The five columns as stamps of a close: its copy into Tira binds them, the staged rows take
// them only when a print reads them.
void SellosTBAI(data::SelloStaged &sello, const FirmaTBAI &f);

// The writes below that return a Status go to the server with the caller's next read or its
// commit (Db::deferExec): a failure shows there and rolls the caller's transaction back.

// The five columns on the closed lines of a ticket.
Status SellaTira(
    Db &db, int departamento, const QString &serieTicket, int nTiquet, const FirmaTBAI &f);

// The detail row of a document at its signing: reply columns empty, no reception date.
Status InsertaDetalle(Db &db, int departamento, const QString &serieFactura, int factura,
    const FirmaTBAI &f, const QDate &hoy);

// The reception date and time of a reply, "dd-mm-yyyy hh:mm:ss" as the authority writes it;
// each invalid where the text does not give it.
std::pair<QDate, QTime> RecepcionTBAI(const QString &recibido);

// The authority's reply, stored in a short transaction of its own whose commit does not wait for
// the disk: the detail row's reply columns and the lines' RESPUESTA_TBAI. `campos` as
// LeeRespuestaTBAI gives them.
Status GuardaRespuesta(Db &db, int departamento, const QString &serieFactura, int factura,
    const QString &serieTicket, int nTiquet, const QString &respuesta,
    const std::array<QString, 5> &campos);

// The CODISO2 of a country name ("ES" when PAISES does not know it).
Result<QString> CodigoPais(Db &db, const QString &nombre);
// The recipient block of a customer: its tax number, name, postal code, address and the code
// of its country ("ESPAÑA" when the customer row is missing).
Result<DestinatarioTBAI> DestinatarioCliente(Db &db, int idCliente);

} // namespace kuz::fiscal::ticketbai
