#pragma once

#include "data/cobro/RepartoDivision.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QByteArray>
#include <QDate>
#include <QString>

// The texts exchanged with the Verifactu middleware: request bodies in the member order and
// spacing the middleware expects, the tax figures of an invoice, the certificate's multipart
// body, the agency's XML reply flattened to JSON, and the validation address built locally.
namespace kuz::fiscal::verifactu {

// A number as the documents carry it: the shortest text of at most 15 significant digits,
// "." as decimal point, no grouping, no exponent, no trailing zeros (12.30 gives 12.3).
QString NumeroVerifactu(double valor);

// Backslash, double quote, CR LF, CR, LF and TAB escaped for a JSON string.
QString JsonEscape(const QString &texto);

// The one tax item of a ticket: total with VAT less tips, at the department's VAT figure `f`
// (a factor above 1, or the rate as a fraction, or 0).
struct CifrasVerifactu
{
    double taxRate = 0;
    double taxBase = 0;
    double taxAmount = 0;
};
// A divided table's part (`parte`) charged its share declares its share of the table's base.
CifrasVerifactu CalculaCifras(platform::Importe total, platform::Importe tips, double f,
    const std::optional<data::ParteCobro> &parte = std::nullopt);
// The rate alone (a cancellation's record carries it with base and amount 0).
double TasaVerifactu(double f);

QString BuildInvoiceJson(const QString &projectHash, const QString &propertyHash,
    const QString &invoiceId, const QString &invoiceDate, double taxRate, double taxBase,
    double taxAmount, int mode, bool customer);
QString BuildInvoiceJsonNoCustomer(const QString &projectHash, const QString &propertyHash,
    const QString &invoiceId, const QString &invoiceDate, double taxRate, double taxBase,
    double taxAmount, int mode);
QString BuildCancellationJson(const QString &projectHash, const QString &propertyHash,
    const QString &invoiceId, const QString &invoiceDate, int mode);
QString BuildTokenJson(const QString &clientId, const QString &clientSecret);
QString BuildBillingQueryJson(const QString &projectHash, const QString &propertyHash, QDate dia);
QString BuildCompanyJson(const QString &nombre);

struct VerifactuProperty
{
    QString businessName;
    int companyId = 0;
    QString contactEmail;
    QString hash;
    int id = 0;
    bool isCertificateActive = false;
    QString name;
    QString notificationLanguage;
    QString taxId;
};
QString BuildPropertyJson(const VerifactuProperty &p);

inline constexpr char kBoundaryCertificado[] = "----WebKitFormBoundary7MA4YWxkTrZu0gW";
// One byte per character: U+0000 to U+00FF as that byte, anything else "?".
QByteArray StringToBytes(const QString &texto);
// The text after the last "\" (or "/"); the whole path when it has none.
QString FileNameFromPath(const QString &ruta);
// All bytes of the file; a missing, unreadable or empty file is a failure (the empty one
// "El archivo está vacío", code -2147221503).
platform::Result<QByteArray> ReadBinaryFile(const QString &ruta);
QByteArray BuildCertificateBody(const QByteArray &fichero, const QString &nombreFichero,
    const QString &password, const QString &boundary = QString::fromLatin1(kBoundaryCertificado));

// The text between the first `abre` and the first `cierra` after it; empty when either is
// missing.
QString ExtractBetween(const QString &texto, const QString &abre, const QString &cierra);
// The agency's reply as a flat JSON object of its twelve elements (each a JSON-escaped string,
// "" when missing), compact or one pair a line; a reply that holds no agency XML is returned
// unchanged. The XML is taken from the reply's "response" member when the reply is a JSON
// object holding one, else from the reply text itself.
QString NormalizeAeatResponse(const QString &respuesta, bool legible);

// The agency's validation address built without the middleware: base + nif, numserie, fecha
// (dd-mm-yyyy) and importe ("0.00"), each value percent-encoded as UTF-8.
QString UrlValidacionLocal(
    const QString &invoiceId, double importe, const QString &base, const QString &nif, QDate fecha);

inline constexpr char kBaseValidacionProduccion[]
    = "https://www2.agenciatributaria.gob.es/wlpl/TIKE-CONT/ValidarQR?";
inline constexpr char kBaseValidacionPruebas[]
    = "https://prewww2.aeat.es/wlpl/TIKE-CONT/ValidarQR?";

} // namespace kuz::fiscal::verifactu
