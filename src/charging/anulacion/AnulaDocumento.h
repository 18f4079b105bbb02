#pragma once

#include "charging/DesgloseDocumento.h"
#include "charging/RecuperaDocumento.h"
#include "charging/anulacion/DocumentosAnulados.h"
#include "charging/anulacion/ReversionFront.h"
#include "data/cobro/AvisoCobro.h"
#include "data/cobro/DesgloseCobro.h"
#include "data/cobro/RepartoDivision.h"
#include "data/tira/ClaveDocumento.h"
#include "fiscal/ticketbai/ServicioTicketBAI.h"
#include "fiscal/verifactu/EnvioVerifactu.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kuz::platform {
class Db;
} // namespace kuz::platform

// The cancellation of a closed ticket or delivery note, all or nothing: in one transaction the
// document is read again and claimed, its cancelling document written, the hotel's postings
// reversed slot by slot (the TicketBAI credit note signed and the cash paid back on the first),
// the operation logged and the pending Verifactu record written; after the commit the TicketBAI
// document is sent, the Verifactu cancellation asked and the cancelling document printed. Any
// failure rolls everything back, and what reached a peer that no roll-back takes back is recorded.
// It asks nothing but a printer's retry: the caller asks its questions first and shows the
// notices it hands back.
namespace kuz::charging {

struct PeticionAnulacion
{
    data::ClaveDocumento clave;
    QString motivo; // the reason typed (txtMotivoAnulacion)
    data::DesgloseCobro panel; // the document's payments as the edit panel shows them
    int camarero = 0; // the sales screen's waiter
    int dptoTerminal = 0; // the sales screen's department
    QString mesaVentas; // the sales screen's table; empty when none
    class PanelCajon *panelCajon = nullptr; // the wait for the cash machine, when shown
    // The browser's edit accepts the modification: the new document's slots share its food,
    // drink and other parts by each slot's amount over the panel's total (rather than net, over
    // the VAT factor, as the hidden key's modification without fiscal steps does), and the
    // cancelling document is printed too.
    bool desdeEdicion = false;
    // The TicketBAI signer's connection; none: the sales screen's.
    fiscal::ticketbai::ServicioTicketBAI *servicioTbai = nullptr;
};

struct ResultadoAnulacion
{
    EstadoAnulacion estado = EstadoAnulacion::Fallida;
    // The notice to show; when done, empty or what the cancellation took back and could not
    // (a subscriber's credit already spent).
    data::AvisoCobro aviso;
    DocumentoAnulacion documento; // the cancelling document, once committed
    QString errorDb; // the statement's error when one failed; empty for a refusal
    std::vector<fiscal::verifactu::AvisoVerifactu> avisosVerifactu; // after the commit
    QStringList avisosImpresion; // the cancelling document's print that failed, after the commit
    bool hecha() const { return estado == EstadoAnulacion::Hecha; }
};

// A cancellation's notice, titled as its refusals are unless told.
inline data::AvisoCobro AvisoAnulacion(
    const QString &mensaje, const QString &titulo = kTituloErrorAnulacion)
{
    data::AvisoCobro a;
    a.mensaje = mensaje;
    a.titulo = titulo;
    return a;
}

inline const QString kAnulacionNoEfectuada
    = QStringLiteral("No se ha podido efectuar la anulación del Tiquet: ");

// also bBaja's steps from the lines to the Verifactu cancellation
ResultadoAnulacion AnulaDocumento(platform::Db &db, const PeticionAnulacion &p);

// The key of the cancelling document `d` of `clave`.
inline data::ClaveDocumento ClaveAnulacion(
    const data::ClaveDocumento &clave, const DocumentoAnulacion &d)
{
    return { clave.departamento, d.serie, d.numero, d.albaran };
}

// The kind of the panel's first method in `departamento`; -1 without one.
platform::Result<int> TipoFilaCero(const DesgloseCobro &panel, int departamento);

// What a document's food, drink and other totals are for the hotel, into v.comida, v.bebida and
// v.otros: with VAT for a department that posts so (v.ivaIncluido; the discount taken off each
// at cents over v.factorIva), at cost for an invitation under lInviCoste when `costeInvitacion`
// and `tipoFila0` is one, net otherwise. Positive. A divided table's part (but at cost) takes
// the kinds the split kept on its lines (data::LeeParteDeLineas), with VAT or net alike: `leida`
// when the caller read them already.
platform::Status PartesDocumentoHotel(ValoresAnulacion &v, const DesgloseCobro &panel,
    LineasDocumento &lineas, int tipoFila0, bool costeInvitacion,
    const data::ParteDeLineas *leida = nullptr);

// The values the cancellation of `documento` (read again inside the caller's transaction) hands
// the hotel: VAT figure, discount, tips, net total and food, drink and other totals (at cost for
// an invitation under lInviCoste when `costeInvitacion`). Answers the kind of the panel's first
// method, -1 without one.
platform::Result<int> PreparaValoresAnulacion(platform::Db &db, const PeticionAnulacion &p,
    const DocumentoReversion &documento, bool costeInvitacion, ValoresAnulacion &v);

// The notice of a reversal that failed with `st`: the posting's, the link's own before it.
data::AvisoCobro AvisoReversion(const ReversionEnCurso &r, const Status &st);

} // namespace kuz::charging
