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

// Whether a slot of the new document of method type `tipo` posts its amount with VAT: an
// invitation where the department posts so (`ivaIncluido`), as every charge posts it; any other
// slot so by the browser's edit (`edicion`), net by the hidden key.
bool ApuntaConIvaNuevo(bool edicion, bool ivaIncluido, int tipo);

// The new document's slots, those with an amount up to the first without (`tipos` their method
// types): each slot's amount with VAT (tips off) and without (its share of the document's base,
// or for a divided table's part, `panel.parte`, of the base the split kept: BasesFilas), so that
// the slots' nets add up to the base; its tips, and its food,
// drink and other, the share its posting (ApuntaConIvaNuevo) takes of the document's parts `t`,
// shared over the slots at once (data::RepartoApuntes). Several slots of a document whose total
// (tips off for the edit) is 0 are refused, in Spanish. Pure.
Result<std::vector<ValoresFila>> ValoresFilasNuevo(double factorIva, const DesgloseCobro &panel,
    const TotalPagos &t, const std::array<int, data::kFilasCobro> &tipos, bool edicion,
    bool ivaIncluido);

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
// payments, and after the log row (the records left to send); the last two with what the split
// kept on the new document's lines, none when it is no divided table's part. A step that answers a
// notice undoes the modification and that notice is shown. After the commit, before the prints: the
// sends, whose own notices are theirs to keep.
struct PasosFiscalesModificacion
{
    std::function<data::AvisoCobro(platform::Db &, const DocumentoAnulacion &cancelador)>
        trasAnulacion;
    std::function<data::AvisoCobro(platform::Db &, const data::ClaveDocumento &nuevo,
        const std::optional<data::ParteCobro> &parte)>
        trasNuevo;
    std::function<data::AvisoCobro(platform::Db &, const DocumentoAnulacion &cancelador,
        const data::ClaveDocumento &nuevo, const std::optional<data::ParteCobro> &parte)>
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
