#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "printing/TrabajoTexto.h"

#include <QByteArray>
#include <QList>
#include <QSqlRecord>
#include <QString>

// Pieces every paid-ticket text layout prints the same way: the payment slots a closed
// document carries, who authorised an invitation, the guest's signature box and the end of the
// paper.
namespace kuz::printing::ticket {

// One payment slot of a closed document (Fp, Imp, ImpIva, Hab, Nom of slot i).
struct SlotTiquet
{
    int indice = 0;
    int formaPago = 0;
    platform::Importe importe; // without VAT
    platform::Importe conIva; // as tendered
    QString habitacion; // a room, or who authorised an invitation
    QString nombre; // the guest, or an invitation's kind and name
};

// The slots of the document's first row, from the first up to the first whose amount without
// VAT is 0: slots are filled from the first upwards.
platform::Result<QList<SlotTiquet>> SlotsTiquet(const QSqlRecord &primera);

// Who authorised an invitation: "Aut ", the authoriser's code, the kind and the name the slot
// carries, `separador` before the name.
QByteArray AutorizacionSlot(
    const TrabajoTexto &j, const SlotTiquet &s, const QString &separador = QStringLiteral(" "));

// With lFirma on: the normal size alone on a line, the signature box when there is a guest to
// sign, and a blank line.
void EscribeFirmaHuesped(TrabajoTexto &j, const QByteArray &s1, bool conHuesped);

// On continuous paper (a profile without page length): four blank lines and the profile's cut,
// which `sinCorte` leaves out (a printer cut by hand).
void EscribeFinPapel(TrabajoTexto &j, bool sinCorte = false);

} // namespace kuz::printing::ticket
