#pragma once

#include "data/tira/ClaveDocumento.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

// The documents a cancellation writes into Tira. A cancelling document repeats the cancelled
// document's lines with units, covers, club discount and (unless the lines' first payment slot
// holds 0) payment amounts and tips negated, under a number of its own; the cancelled lines are
// never changed. A modification then issues the same lines again as a new positive document.
//
// Each is one bound INSERT .. SELECT from Tira inside the caller's open transaction (the caller
// owns it, and rolls it back on any failure). The result is the new number, at least 1, or a
// failure whose text is the notice to show (titled kTituloErrorAnulacion); after a database
// failure, db.lastError() still tells what failed, a lock held past the wait included (Busy).
namespace kuz::charging {

// The reason written on the cancelling lines is cut to this (Tira.MotivoAnulacion).
constexpr int kLongitudMotivoAnulacion = 100;

// The cancelling ticket of ticket `clave`, numbered from the ticket counter (a number Tira
// already holds for the department is replaced by the next one), with the closing time and the
// reason. The document's cancellation must be claimed (ReclamaAnulacion); the claim gets the
// new number.
platform::Result<int> AnularTiquet(
    platform::Db &db, const data::ClaveDocumento &clave, const QString &motivo);
// The same as a credit note: numbered from the credit-note counter, and carrying `serieFactura`
// (the department's credit series, DevuelveSerieFR).
platform::Result<int> AnularTiquetAbono(platform::Db &db, const data::ClaveDocumento &clave,
    const QString &motivo, const QString &serieFactura);
// Under TicketBAI a ticket's cancelling document is signed in the credit series when the ticket
// was reported (a ticket number, and a first payment of kind `tipoPrimerPago` neither a room
// charge nor an invitation). Such a document is always a credit note (AnularTiquetAbono) with
// SerieAbonoTicketBAI: the credit series takes its numbers from the credit counter alone, and
// the ticket series keeps every number of its own counter, with no hole in either.
bool EsAbonoTicketBAI(const data::ClaveDocumento &clave, int tipoPrimerPago);
// The negative ticket: numbered from the negative-ticket counter, with no reason, closing time
// or series.
platform::Result<int> AnularTiquetNegativos(platform::Db &db, const data::ClaveDocumento &clave);
// The negative delivery note of delivery note `clave`: numbered from the delivery-note counter
// in Albaran, keeping N_Tiquet, the lines' times and the donation.
platform::Result<int> AnularAlbaran(platform::Db &db, const data::ClaveDocumento &clave);

// The positive document a modification issues from the old document `viejo`: its lines again
// under a new number, at the current time, with no room and no guest name, and the payments as
// they were (the caller writes the edited ones next). The old document is read by its ticket
// number, or by its delivery-note number when PreFactura is on and it has no ticket number. A
// first payment method `formaPago` that is a credit method sets `esAlbaran` (lEsAlbaran), never
// clears it; with PreFactura on and `esAlbaran` set the new document is a delivery note.
struct NuevoCargo
{
    int numero = 0;
    bool esAlbaran = false; // the new document is a delivery note: read it back by Albaran
    QString serie; // the new ticket's series: its department's under Verifactu, else none
    QString aviso; // the closing notice, for after the commit (kTituloAvisoAnulacion)
};
inline const QString kTituloAvisoAnulacion = QStringLiteral("Aviso de Anulación");
platform::Result<NuevoCargo> ModificaCargo(
    platform::Db &db, const data::ClaveDocumento &viejo, int formaPago, bool &esAlbaran);

} // namespace kuz::charging
