#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"
#include "platform/db/RelaxedTransaction.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>

#include <optional>
#include <vector>

// The submission records (VERIFACTU_ENVIOS: one row per department and Factura, the resend
// queue) and the installation's chain mark and certificate expiry (VerifactuInit, first row).
// Every statement runs on the caller's connection and joins its open transaction.
namespace kuz::fiscal::verifactu {

inline constexpr char kPendiente[] = "Pending";
inline constexpr char kCorrecto[] = "Correcto";

// What identifies the document behind a record beyond its Factura: its series and number (the
// lines are found by them), the date it was first issued under, and for a cancellation the
// invoice it cancels.
struct DocumentoEnvio
{
    QString serie;
    int numero = 0;
    QDate fecha;
    QString facturaAnulada;
    QDate fechaAnulada;
};

// Writes the record of (departamento, factura). With `conCifras` (the pending form, or a failed
// send going back to the queue) the tax figures and the URL are written and the request texts
// kept; without (the agency's answer) the reply texts are written and the figures kept. A row
// is always inserted "Pending". Gives the reply's CSV (empty when none); a reply that is not
// JSON and a database error are failures, which the caller's owner handles. Inside a
// transaction the write goes with the next statement that needs it (Db::deferExec), so its
// failure may show there or at the commit.
platform::Result<QString> GrabaEnvioVerifactu(platform::Db &db, const QString &projectHash,
    const QString &propertyHash, const QString &respuesta, int departamento, const QString &factura,
    const QString &urlValidate, double taxRate, double taxBase, double taxAmount, bool conCifras,
    const QString &jsonSend, const QString &jsonResponse, const QString &jsonResponseValidateQR,
    const DocumentoEnvio &documento = {});
// GrabaEnvioVerifactu's write, not yet sent, and the reply's CSV.
struct EscrituraEnvio
{
    platform::UnsyncedWrite escritura;
    QString csv;
};
platform::Result<EscrituraEnvio> EscrituraEnvioVerifactu(const QString &projectHash,
    const QString &propertyHash, const QString &respuesta, int departamento, const QString &factura,
    const QString &urlValidate, double taxRate, double taxBase, double taxAmount, bool conCifras,
    const QString &jsonSend, const QString &jsonResponse, const QString &jsonResponseValidateQR,
    const DocumentoEnvio &documento);

// The resend's duplicate answer: the agency already holds the invoice.
platform::Status MarcaEnvioCorrecto(
    platform::Db &db, int departamento, const QString &factura, const QString &urlValidate);
// The agency answered and refused the record: it stays queued as it was (its state, figures and
// texts untouched), and no later send of its series waits for it.
platform::Status MarcaEnvioRechazado(platform::Db &db, int departamento, const QString &factura);

// EnviadoVerifactu = 1 on the lines of (departamento, serie, numero) in Tira and TiraZ; with
// `ticketAbona` > 0 also TicketAbona and SerieTicket (= serie).
platform::Result<int> MarcaLineasVerifactu(
    platform::Db &db, int departamento, const QString &serie, int numero, int ticketAbona = 0);
// The same marks as writes to send, without their counts.
QList<platform::UnsyncedWrite> EscriturasMarcaLineas(
    int departamento, const QString &serie, int numero, int ticketAbona = 0);

platform::Result<bool> IsBlockchainInitDone(platform::Db &db);
platform::Status MarkBlockchainInitDone(platform::Db &db, const QString &respuesta);
// The zero date (30 December 1899) when there is no row or no value.
platform::Result<QDateTime> ReadCertificateExpiry(platform::Db &db);
platform::Result<bool> ExistePropertyCIF(platform::Db &db, const QString &cif);

// One record of the queue, as a resend needs it.
struct RegistroEnvio
{
    int departamento = 0;
    QString factura;
    QDate fechaExpedicion;
    double taxRate = 0, taxBase = 0, taxAmount = 0;
    QString estadoEnvio;
    QString urlValidate;
    QString csv; // the agency's code once accepted
    DocumentoEnvio documento;
    bool sinRegistro = false; // a charged ticket that no close sent: no row yet
};
platform::Result<std::optional<RegistroEnvio>> LeeRegistroEnvio(
    platform::Db &db, int departamento, const QString &factura);
// The records a read lists by department and invoice (its first two columns), in its order, each
// read as LeeRegistroEnvio reads it.
platform::Result<std::vector<RegistroEnvio>> LeeRegistrosEnvio(
    platform::Db &db, const QString &sql, const QVariantList &params = {});

} // namespace kuz::fiscal::verifactu
