#pragma once

#include "fiscal/ticketbai/CierreTicketBAI.h"

#include <QString>

#include <optional>

// TicketBAI for the cancelling document of a cancelled ticket, inside the cancellation's own
// transaction: a cancellation that cannot be signed is rolled back and can be tried again,
// unlike a close, which leaves its document unsigned in the queue.
namespace kuz::fiscal::ticketbai {

// Title of the notice when the signer gives no signature.
extern const QString kTituloErrorComunicacion;

struct AnulacionTBAI
{
    int departamento = 0;
    QString serieCancelado; // the cancelled ticket, whose lines the document describes
    int numeroCancelado = 0;
    QString serieAnulacion; // the cancelling document, whose lines take the stamps
    int numeroAnulacion = 0; // 0 when a delivery note was made: no document
    Importe dto; // the cancelled ticket's discount, a percentage
    // The payment total with VAT of the reversal; the cancelled ticket's first line's payments
    // with VAT when unset.
    std::optional<Importe> total;
};

// The series in Tira of a credit note signed under TicketBAI: the department's credit series
// (DevuelveSerieFR), or "FR" and the department's number when it holds none, since a credit note
// numbered from its own counter without a series would share its key with the ticket of that
// number.
Result<QString> SerieAbonoTicketBAI(Db &db, int departamento);

// Inside the caller's open transaction: the department's chain head locked, the credit note
// (series "R", negated amounts) built from the cancelled lines and signed, the stamps on the
// cancelling lines, the detail row and the head moved. False, writing nothing, when TicketBAI is
// off, there is no cancelling ticket or the cancelled ticket was never reported (first payment a
// room charge or an invitation). Not signed (no signer, no reply, a reply without a signature, a
// document of the department left unsigned ahead): a failure with the notice, nothing written,
// for the caller to roll back. After its commit the caller runs EnviaTrasCierre(db, paso).
Result<bool> FirmaAnulacionTicketBAI(Db &db, const AnulacionTBAI &anulacion, PasoTicketBAI &paso);

} // namespace kuz::fiscal::ticketbai
