#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "printing/ticket/DocumentoTexto.h"

#include <QByteArray>
#include <QString>

// The service ticket's two halves and the values the second takes from the first.
namespace kuz::printing::ticket {

struct TicketServicio
{
    DocumentoTexto *d = nullptr;

    QByteArray s1, s33; // the profile's normal and enlarged size codes
    QString moneda; // the document's department's currency
    platform::Importe nDtoClub;
    double nDto = 0; // discount percentage; a Null counts 0
    int tipoPrimerPago = 0; // read only with lInviCoste on, else 0
    bool invitacionCoste = false; // lInviCoste with an invitation as first payment
    QString cNombreHuesped; // the room's guest, for the room line and the signature box

    platform::Importe nBaseLineas; // the lines without VAT
    platform::Importe nTotal; // the lines' gross sum, then the totals' running figure
    platform::Importe sumaLineas; // the lines' gross sum as the item pass left it
    // Every line printed as its charge stored it, its discounts off: none is taken off again.
    bool lineasCobradas = false;

    TrabajoTexto &trabajo() { return d->trabajo; }
    const QSqlRecord &primera() const { return d->primera(); }
    int dpto() const { return d->llamada->nDpto; }
};

// Initialisation and logo, the header block without customer, the department's header file,
// the number, table, waiter and room lines, the column heading, the item lines and their
// closing rule.
platform::Status EscribeInicioTicketServicio(TicketServicio &t);

// Totals (the service totals when VAT is added on top), payments or the block of a document
// without them, discount note, conversion, donation, thanks, signature, footer file, feed and
// cut; sets the copies. False when the footer file is missing: the notice has been shown and
// nothing is to be sent.
platform::Result<bool> EscribeCierreTicketServicio(TicketServicio &t);

} // namespace kuz::printing::ticket
