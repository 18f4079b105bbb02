#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "printing/TrabajoTexto.h"
#include "printing/ticket/DocumentoCerrado.h"
#include "printing/ticket/TicketFinal.h"

#include <QByteArray>
#include <QSqlRecord>
#include <QString>

// The paid ticket's sections and the values they share while they write one text job. Each
// section is a plain function over this state; the print calls them in order.
namespace kuz::printing::ticket {

struct TicketFinal
{
    LlamadaTicketFinal llamada;
    DocumentoCerrado documento; // its first row holds the per-document values and the slots

    // ---- Set by IniciaTicketFinal ----
    double nValorIva = 0; // 1 + rate/100 VAT included, rate/100 added on top, 0 none
    bool incluido = false; // prices include VAT
    platform::Importe nDtoClub;
    double nDto = 0; // discount percentage
    int tipoPrimerPago = 0; // the first slot's payment type in the document's department
    bool invitacionCoste = false; // lInviCoste with an invitation as first payment
    QByteArray s1, s33; // the profile's normal and enlarged size codes
    TrabajoTexto trabajo;

    // ---- Running values ----
    QString cNombreHuesped;
    platform::Importe nBaseLineas; // the lines without VAT, each rounded to the cent
    platform::Importe nTotal; // the lines that take the discounts (and the invitations at cost)
    platform::Importe nTotalSinDto; // VAT added on top: the lines exempt from discounts
    // Under a percentage, the printed lines' amounts after their shares of the discount.
    platform::Importe nTotalDescontado;
    // Under a club amount alone, a line printed what the charge stored as charged: the totals
    // show the discount as a percentage's, not again below lines that have it off.
    bool clubCobrado = false;
    // Every line is stored as its charge took it, its discounts off (a ticket the charge marked).
    bool cobradoGuardado = false;
    // Some line printed its amount after the ticket's discounts: no discount row goes under them.
    bool lineasCobradas = false;
    platform::Importe nTotalImpreso; // every line's amount as printed, or would be, summed
    platform::Importe nImporteDto;
    int nFormaPago = 0; // the last slot's method
    platform::Importe nImportePago; // the last slot's amount
    platform::Importe pagado; // what the printed slot lines show, summed

    const QSqlRecord &primera() const { return documento.filas.at(0); }
};

// The document's own values: VAT figure, discounts, first payment type, size codes and an empty
// job in the loaded printer's code page. The document has rows.
platform::Status IniciaTicketFinal(TicketFinal &t);

// Initialisation and logo codes, the header block, the number, table, waiter and room lines
// and the column heading. Sets llamada.TieneDatosCliente for a document with a customer.
platform::Status EscribeCabeceraTicketFinal(TicketFinal &t);
// The grouped lines with their sums, and the closing rule.
platform::Status EscribeLineasTicketFinal(TicketFinal &t);
// Discounts, tax base, tax and total.
platform::Status EscribeTotalesTicketFinal(TicketFinal &t);
// The payment slots, from the first until the first empty one.
platform::Status EscribePagosTicketFinal(TicketFinal &t);
// Discount note, other services, donation, received and change, tips, thanks, signature,
// promotion and deposit boxes, footer file, feed and cut. False when the payment method asks for
// a footer file that is not there: the notice has been shown and the ticket must not be sent.
platform::Result<bool> EscribePieTicketFinal(TicketFinal &t);

} // namespace kuz::printing::ticket
