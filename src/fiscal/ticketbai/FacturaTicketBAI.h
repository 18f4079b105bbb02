#pragma once

#include "data/cobro/RepartoDivision.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// The TicketBAI invoice document of a ticket: a simplified invoice in the TicketBAI 1.2
// emission format, chained to the department's last signed document. One builder for every
// case, over a request value that the callers fill from their own sources.
namespace kuz::fiscal::ticketbai {

using platform::Importe;

enum class CasoTBAI {
    Cobro, // a ticket being closed by its charge
    AbonoModificacion, // the credit note that cancels a modified ticket
    NuevaModificacion, // the ticket that replaces it
    Anulacion, // the credit note of a cancelled ticket
    Refirma, // a closed ticket whose signing failed, signed again from its TiraZ lines
};
// Credit notes carry negative quantities, line totals, total, base and tax.
bool esAbono(CasoTBAI caso);

// The issuer, software and device values of the settings row.
struct EmisorTBAI
{
    QString nif, razon;
    QString licencia, nifSoftware, nombreSoftware, versionSoftware;
    QString numeroSerie;
};

struct DestinatarioTBAI
{
    QString pais; // ISO two-letter code; "ES" for a Spanish customer
    QString nif, nombre, codigoPostal, direccion;
};

struct LineaTBAI
{
    QString descripcion;
    double unidades = 0;
    Importe precio; // unit price as booked
    bool noAplicaDto = false;
    std::optional<Importe> dto = std::nullopt; // the line's own discount, over the ticket's
    // What its ticket charged for it in the lines' terms, where the charge worked it out (a ticket
    // less a percentage or a club amount): its discount is what that leaves off its price.
    std::optional<Importe> cobrado = std::nullopt;
};

// What a document links to: the department's last signed document.
struct EnlaceTBAI
{
    QString serie;
    int numero = 0;
    QDate fecha;
    QString firma; // the first 100 base64 characters of its signature value; "0" for none
};

struct PeticionTBAI
{
    CasoTBAI caso = CasoTBAI::Cobro;
    EmisorTBAI emisor;
    QString serie;
    int numero = 0;
    QDateTime expedicion;
    std::vector<LineaTBAI> lineas;
    Importe dto; // the ticket's discount, a percentage
    Importe tips; // within the total, exempt (positive for a credit too)
    Importe total; // the ticket's total, tips included, as charged (positive for a credit too)
    double factorIva = 0; // the department's VAT figure: 1 + rate, or the rate when at most 1
    // A divided table's part charged its share declares its share of the table's base.
    std::optional<data::ParteCobro> parte;
    std::optional<DestinatarioTBAI> destinatario;
    EnlaceTBAI anterior;
};

// The series of a department's documents: its code in two digits, the year in two when the
// row asks for it, and "R" for credit notes (department 7 in 2026: "0726", "0726R").
QString serieTBAI(int departamento, const QDate &fecha, bool conAnio, bool abono);

// An amount as the document writes it: decimal point, at most two decimals, no trailing zeros.
QString importeTBAI(Importe importe);

// One detail line's values, as texts of the document.
struct DetalleTBAI
{
    QString cantidad, importeUnitario, descuento, importeTotal;
};
DetalleTBAI detalleTBAI(const LineaTBAI &linea, Importe dto, double factorIva, bool abono);

// A signature value as the next document links to it: the first 100 characters of its base64
// text, without the line breaks and blanks a signer may wrap it with.
QString firmaEnlaceTBAI(const QString &signatureValue);

// The schema's most detail lines in a document, the tips line included.
inline constexpr int kMaxDetallesTBAI = 1000;

// The document could not be written: nothing goes to the signer.
extern const QString kTextoSinDocumento;

// The document text (UTF-8, with its declaration), unsigned. A ticket with more lines than the
// schema takes has the lines that read the same merged, and what still does not fit in one line
// "Varios" with their amounts; the totals stay those of the lines.
platform::Result<QByteArray> DocumentoTicketBAI(const PeticionTBAI &peticion);

} // namespace kuz::fiscal::ticketbai
