#pragma once

#include "fiscal/verifactu/DocumentosVerifactu.h"
#include "fiscal/verifactu/RegistrosVerifactu.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QString>

#include <vector>

// Registering a document with Verifactu: the preparation (token, document, chain start once,
// QR and validation address, the pending record), the send of the invoice entry, the
// cancellation of a ticket by its credit note and the resend of a queued record. The notices
// are collected, never shown here: a charge shows them after its transaction, so that no box
// holds the department's counter.
namespace kuz::fiscal::verifactu {

struct AvisoVerifactu
{
    QString mensaje;
    QString titulo;
    bool error = true; // the error icon
};

// The state of one send between its two halves.
struct DatosEnvioVerifactu
{
    int departamento = 0;
    QString serie;
    int numero = 0;
    QString invoiceId;
    QDate fecha;
    CifrasVerifactu cifras;
    QString token;
    QString documento;
    QString urlValidacion;
    QString respuestaValidacion;
    bool tokenOk = false;
    bool qrOk = false;
    bool urlOk = false;
    bool preparado = false; // the preparation ran (an eligible document)
    bool terminado = false; // a strict use stopped at a failed step
    QString csv; // the agency's code once accepted
    std::vector<AvisoVerifactu> avisos;
};

// Verifactu is on, the document has a number (not a delivery note) and its first payment is
// neither a room charge (2) nor an invitation (3).
bool EsElegibleVerifactu(int numero, int tipoPrimerPago);

// The validation address's base: the test base only with a token and mode 2, else the
// agency's production base (each setting "0" or empty reads the agency's own address).
QString BaseValidacion(bool conToken);

inline constexpr int kPlazoPreparacionMs = 20000;

// With `estricto` false (the charge) a failed step clears its flag and the sequence goes on;
// with true the first failed step adds its notice and ends (terminado). A failure is a
// database failure only; the caller's owner rolls back.
platform::Result<DatosEnvioVerifactu> PreparaEnvioVerifactu(platform::Db &db, int departamento,
    const QString &serie, int numero, platform::Importe total, platform::Importe tips,
    double factorIva, bool cliente, bool estricto,
    const std::optional<data::ParteCobro> &parte = std::nullopt);

// How an accepted document's lines are marked: a charge's plainly, a modification's
// replacement also with the ticket it replaces.
struct MarcaLineas
{
    int ticketAbona = 0;
    bool cobro = true; // the charge: an empty reply writes the record back to the queue
};

// The invoice entry; true when the agency answered "Correcto". After the commit: a failure
// here is a failed write of the record or of the marks, which the caller logs and shows; the
// ticket stays closed and queued.
platform::Result<bool> EnviaFacturaVerifactu(
    platform::Db &db, DatosEnvioVerifactu &datos, const MarcaLineas &marca = {});

// The charge's step after the commit: the send when the preparation is complete, else the
// record back to the queue with "LA FACTURA NO SE HA PODIDO ENVIAR A LA AEAT.".
platform::Result<bool> EnviaTrasCierre(platform::Db &db, DatosEnvioVerifactu &datos);

// What the split kept on the closed ticket's lines, for its figures: none for a ticket that is
// no divided table's part.
platform::Result<std::optional<data::ParteCobro>> ParteDelTicket(
    platform::Db &db, int departamento, const QString &serie, int numero);

// The record of a ticket's registration, "Pending" with its figures and no validation address,
// written in the caller's open transaction so that a crash before the send leaves it queued.
// Gives the record's Factura (series and number). Asks nothing of the middleware. A divided
// table's part declares the base its lines kept.
platform::Result<QString> GrabaRegistroPendienteVerifactu(platform::Db &db, int departamento,
    const QString &serie, int numero, platform::Importe total, platform::Importe tips,
    double factorIva);
// The same with what the split kept on the ticket's lines as the caller read it (`parte`, none
// for a ticket no split made).
platform::Result<QString> GrabaRegistroPendienteVerifactu(platform::Db &db, int departamento,
    const QString &serie, int numero, platform::Importe total, platform::Importe tips,
    double factorIva, const std::optional<data::ParteCobro> &parte);

// The record of a cancellation, "Pending", written in the caller's open transaction, so that a
// crash before the send leaves it queued: the credit note (serieAbono, numeroAbono) cancels the
// ticket `invoiceIdAnulada` under that ticket's own date. Gives the record's Factura. Only for a
// ticket EsElegibleVerifactu takes; asks nothing of the middleware.
platform::Result<QString> GrabaAnulacionVerifactu(platform::Db &db, int departamento,
    const QString &invoiceIdAnulada, const QString &serieAbono, int numeroAbono, double factorIva,
    bool modificacion = false);

// The cancellation of the ticket `invoiceIdAnulada` (number `numeroAnulado`) by the credit note
// (serieAbono, numeroAbono), after the commit: sends the record GrabaAnulacionVerifactu wrote
// (writing it first when there is none), bounded; without a token it stays queued, told nothing.
// `modificacion` files the record as serie + "-" + number and is strict. True when the
// middleware answered with success (then the credit note's lines are marked); notices go to
// `avisos`.
platform::Result<bool> AnulaFacturaVerifactu(platform::Db &db, int departamento,
    const QString &invoiceIdAnulada, int numeroAnulado, const QString &serieAbono, int numeroAbono,
    double factorIva, bool modificacion, std::vector<AvisoVerifactu> &avisos);

// Sends one queued record again (strict); a record of a cancellation is resent as one. True when
// the agency accepted it.
platform::Result<bool> ReenviaFacturaVerifactu(
    platform::Db &db, const RegistroEnvio &registro, std::vector<AvisoVerifactu> &avisos);

// The queue: records not "Correcto" and charged tickets that no close sent (no record), in
// department, series and number order.
platform::Result<std::vector<RegistroEnvio>> ColaVerifactu(platform::Db &db);
// Every entry of the queue resent in turn, each series up to a record that got no answer (one
// the agency refused holds nothing behind it); the count accepted.
platform::Result<int> ReenviaColaVerifactu(platform::Db &db, std::vector<AvisoVerifactu> &avisos);

// A ticket whose lines are not marked as sent cannot be cancelled or modified while Verifactu
// is on, unless it never had to be (not eligible, so no record).
platform::Result<bool> PuedeAnularseVerifactu(
    platform::Db &db, int departamento, const QString &serie, int numero);

} // namespace kuz::fiscal::verifactu
