#pragma once

#include "charging/anulacion/AnulaDocumento.h"
#include "charging/anulacion/DocumentoAnulacion.h"
#include "charging/anulacion/ReversionFront.h"

#include <functional>

// The cancellation of a closed document with its hotel reversal alone (no TicketBAI, Verifactu,
// credit note or cash refund), and the modification built on it: the old document cancelled and
// issued again under a new number with the payments of the edit panel, posted to the hotel, all
// in one transaction. Neither asks anything: the caller asks first and shows the notices.
namespace kuz::charging {

// The refusals before anything is written: a read-only waiter, and a first slot charged to a
// room the hotel calls free or unknown. Empty when the cancellation may go on.
data::AvisoCobro RehusaSinFiscal(const PeticionAnulacion &p);

// Inside the caller's open transaction: the document read again and claimed, its negative
// ticket or delivery note, the hotel's postings reversed and the log row. When not done the
// caller rolls back and then records `entregas` (RegistraEntregasReversion).
ResultadoAnulacion AnulacionSinFiscal(
    platform::Db &db, const PeticionAnulacion &p, EntregasReversion &entregas);

// The same in a transaction of its own, after RehusaSinFiscal; p.motivo goes on the cancelling
// ticket, p.panelCajon is not used.
ResultadoAnulacion AnulaSinFiscal(platform::Db &db, const PeticionAnulacion &p);

// Slot `fila` of the new document (its box not 0): the amount without VAT and the tips of the
// tips slot; its shares are the document's food, drink and other totals `t` with one slot in
// use, else each rounded from its ratio to the panel's total `t.total`. Pure.
Result<ValoresFila> ValoresFilaModificacion(
    int fila, double factorIva, const DesgloseCobro &panel, const TotalPagos &t);

// The same slot as the browser's edit shares it: the slot's amount (tips off) times each part's
// ratio to the panel's total, both rounded to cents; row 0's pass takes the tips off `t.total`
// once. With one slot in use the document's parts whole. Pure but for that total.
Result<ValoresFila> ValoresFilaEdicion(
    int fila, double factorIva, const DesgloseCobro &panel, TotalPagos &t);

struct ResultadoModificacion
{
    EstadoAnulacion estado = EstadoAnulacion::Fallida;
    // The notice to show; when done, empty or what the old document's cancellation could not
    // take back (ResultadoAnulacion::aviso).
    data::AvisoCobro aviso;
    DocumentoAnulacion anulacion; // the old document's cancelling document
    NuevoCargo nuevo; // the new document; its notice is for after the commit
    QStringList avisosImpresion; // the new document's print that failed, after the commit
    bool hecha() const { return estado == EstadoAnulacion::Hecha; }
};

// What the fiscal links add to a modification, at its points; each is optional. Inside the
// transaction: after the old document's cancellation and reversal, after the new document's
// payments, and after the log row (the records left to send). A step that answers a notice
// undoes the modification and that notice is shown. After the commit, before the prints: the
// sends, whose own notices are theirs to keep.
struct PasosFiscalesModificacion
{
    std::function<data::AvisoCobro(platform::Db &, const DocumentoAnulacion &cancelador)>
        trasAnulacion;
    std::function<data::AvisoCobro(platform::Db &, const data::ClaveDocumento &nuevo)> trasNuevo;
    std::function<data::AvisoCobro(
        platform::Db &, const DocumentoAnulacion &cancelador, const data::ClaveDocumento &nuevo)>
        pendientes;
    std::function<void(
        platform::Db &, const DocumentoAnulacion &cancelador, const data::ClaveDocumento &nuevo)>
        envios;
};

// A modification without the steps of the tax links while TicketBAI or Verifactu is on would
// number documents it neither signs nor registers: refused, with the notice to show. Empty
// when the modification may go on.
data::AvisoCobro RehusaSinPasosFiscales(const PasosFiscalesModificacion &fiscales);

// The modification: the cancellation above, the new document (ModificaCargo), the panel's
// payments on it (GrabaCobroTiquet), its postings slot by slot, the log row and last its cash
// collected by the terminal's machines (CobraModificacion, waited on in p.panelCajon when
// given), in one transaction, then the new document's print headed by the old number; any
// failure before the commit leaves the old document as it was, not cancelled, logs money a
// machine took (RegistraCobrosDeshechos) and closes the modification's trace. Refused first as
// RehusaSinPasosFiscales says.
ResultadoModificacion ModificaSinFiscal(
    platform::Db &db, const PeticionAnulacion &p, const PasosFiscalesModificacion &fiscales = {});

} // namespace kuz::charging
