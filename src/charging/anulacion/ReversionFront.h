#pragma once

#include "data/cobro/AvisoCobro.h"
#include "data/cobro/DesgloseCobro.h"
#include "data/hotel/ApuntesCobro.h"
#include "data/tira/ClaveDocumento.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QSqlRecord;

namespace kuz::platform {
class Db;
} // namespace kuz::platform

// The hotel side of a cancellation: what a closed document posted to the front office is posted
// again with its signs turned, line by line for the grouped products and then payment by
// payment. Everything runs on the caller's connection inside its open transaction; a posting
// the front office does not take fails the whole reversal, and the caller rolls back.
namespace kuz::charging {

using data::DesgloseCobro;
using platform::Importe;
using platform::Result;
using platform::Status;

// The payment columns of the document's first line (every line carries the same ones).
struct PrimeraLineaReversion
{
    int departamento = 0;
    QString turno;
    int comensales = 0;
    int camarero = 0;
    Importe donativo;
    int origen = 0; // ID_OrigenVenta
    int segmento = 0; // ID_SegmentoVenta
    std::array<std::optional<Importe>, data::kFilasCobro> imp {}; // Imp0..Imp4, net; Null: none
    std::array<std::optional<Importe>, data::kFilasCobro> impIva {}; // Imp0Iva..Imp4Iva
    std::array<int, data::kFilasCobro> fp {}; // Fp0..Fp4
    // The kinds of Fp0..Fp4 (TipoFormaPago: 0 cash .. 4 discounts, -1 no method row).
    std::array<int, data::kFilasCobro> tipo { -1, -1, -1, -1, -1 };
    std::array<QString, data::kFilasCobro> hab {};
    std::array<QString, data::kFilasCobro> nom {};
    int fpTips = -1;

    // From a Tira row; the kinds are left for TomaTiposFormaPago.
    static Result<PrimeraLineaReversion> de(const QSqlRecord &fila);
};

// Fills `p.tipo` from the payment methods of `dpto`.
Status TomaTiposFormaPago(PrimeraLineaReversion &p, int dpto);

// One line of the cancelled document as the grouped-lines pass reads it.
struct LineaReversion
{
    QString tipoCargo; // "B": a subscriber's promotional article, passed over
    int categoria = 0;
    int codigo = 0;
    Importe importe; // unit price as stored
    double unidades = 0;
    int comensales = 0;
    QString turno;
};

// The cancelled document's first line and its lines in booking order, by its key.
struct DocumentoReversion
{
    PrimeraLineaReversion primera;
    std::vector<LineaReversion> lineas;
};
// Empty `lineas` when the document has none left (the caller refuses it).
Result<DocumentoReversion> LeeDocumentoReversion(
    platform::Db &db, const data::ClaveDocumento &clave, int dptoLista);

// The settings a reversal reads, taken once so that a test can set them.
struct AjustesReversion
{
    bool agrupaLinea = false; // lAgrupaLinea
    bool traspasoFra = false; // lTraspasoFra
    bool cargaUnidadesPax = false; // lCargaUnidadesPax
    bool nube = false; // lActivadaConexionPMSCloud
    bool enlaceSQL = false; // the front-office SQL link
    bool almacen = false; // lAlmacen
    bool hestrava = false; // lFormatoImpHestrava
    bool compruebaCargos = false; // lCompruebaCargosFront
    bool preFactura = false; // PreFactura not "0"
    QString moneda; // cMonedaDpto
    QString codigoHotel; // lCodigoHotel
    // The cancellation without fiscal steps (a modification's first half): its own slot
    // amounts and shares, grouped lines always off slot 0, no marks and no log rows, and
    // postings without waiter, method or sale origin.
    bool sinFiscal = false;
    // The browser's edit: the stored slot amounts, the payment total counted over the old
    // slots, the shares by the edited panel's rows in use, no grouped lines (the caller turns
    // agrupaLinea off), every cancelling posting marked, and a ticket's stock records once.
    bool edicion = false;

    static AjustesReversion actuales();
};

// What the cancellation has prepared before the hotel is told.
struct ValoresAnulacion
{
    int numero = 0; // N_Tiquet of the cancelled document, 0 for a delivery note
    int albaran = 0; // its delivery-note number
    int dptoLista = 0; // the department the document belongs to
    int dptoTerminal = 0; // the sales screen's department
    double factorIva = 0; // DevuelveIva of the first line's department
    double factorDto = 1; // (100 - discount) / 100
    Importe tips; // the panel's tips
    bool ivaIncluido = false; // EnviaFrontIvaIncDpto
    // The document's food, drink and other totals, positive.
    Importe comida, bebida, otros;
    Importe base; // the document's amount without VAT (cBase)
    QString motivo; // the cancellation reason
};

// The cancelling document, once made: its ticket number or its delivery-note number, and the
// credit series when it is a credit note.
struct DocumentoAnulacion
{
    int numero = 0;
    int albaran = 0;
    QString serie;
    Importe total {}; // the payment total the reversal's slots shared, once they all ran
    bool hecho() const { return numero > 0 || albaran > 0; }
};

// Payment slots with an amount in the panel.
int FilasUsadas(const DesgloseCobro &panel);

// What the payment slots share: the amount a slot's part of the totals is measured against,
// and the document totals as the slots see them (turned negative).
struct TotalPagos
{
    Importe total;
    Importe comida, bebida, otros;
};

// One payment slot as it goes to the hotel (amounts positive, shares as the totals give them).
struct ValoresFila
{
    int fila = 0;
    int tipo = -1;
    int formaPago = 0;
    Importe bruto; // with VAT
    Importe neto; // without VAT
    Importe tips;
    Importe comida, bebida, otros;
    QString habitacion; // room, invitation entry or the method's front-office code
    QString nombre;
    QString invitado; // an invitation's invited person
    // The amount the charge posted for the slot, when the charge kept its postings: posted back
    // as it is, whatever the VAT setting says now.
    std::optional<Importe> apuntado;
    std::optional<bool> ivaApuntado; // and whether it went with VAT
    std::optional<int> paxApuntado; // and with how many covers
    // The ticket summary the charge sent for the slot, when it kept it: sent back negated.
    std::optional<data::ResumenCobro> resumido;
};

// The payment total over `panel` (its boxes, as the grouped-lines pass left them) and the first
// line's stored amounts; `sinAgrupar` is the net total of the lines that pass did not post
// (0 without it). A Null slot amount ends the count as a zero one does. Pure.
TotalPagos TotalPagosReversion(const ValoresAnulacion &v, const AjustesReversion &a,
    const PrimeraLineaReversion &p, const DesgloseCobro &panel, Importe sinAgrupar);

// The values of slot `fila` (not skipped: its Imp is not Null); the tips slot sets the totals
// of `t` for the slots after it (not under `a.sinFiscal` or `a.edicion`; under the latter slot
// 0's pass takes the tips off `t.total` instead). A division by zero fails with a
// notice. Room and name are left for the caller, save for an invitation's. Pure.
Result<ValoresFila> ValoresFilaReversion(int fila, const ValoresAnulacion &v,
    const AjustesReversion &a, const PrimeraLineaReversion &p, const DesgloseCobro &panel,
    TotalPagos &t);

// A posting that reached the hotel and that no roll-back takes back, and the error rows the
// link asked for: the caller records them after its roll-back (RegistraEntregasReversion), so
// that trying again does not reverse twice.
struct EntregasReversion
{
    struct Entregado
    {
        hotel::CargoFront cargo;
        int fila = 0;
        bool sinConfirmar = false;
        QString clave; // its note's (AnotaApunteEnVuelo), written in the caller's transaction
    };
    std::vector<Entregado> entregados;
    struct Fallo
    {
        QString codigo, descripcion;
    };
    std::vector<Fallo> fallos;
};

// The posting log's key of the reversal of a document: its own "table", by its whole key
// (department, series and number).
QString MesaReversion(const data::ClaveDocumento &clave);
// The key of the postings of the new document that modifies document `clave`: by the document
// modified, since a try killed midway and the next one may number the new document apart.
QString MesaModificacion(const data::ClaveDocumento &clave);

// One posting under the posting-log rule, keyed by `mesa` and `fila`: one that an earlier,
// rolled back attempt delivered is taken as made (posted) and not sent again; one that goes is
// noted first (EnviaApunteAnotado), and refused while an earlier attempt's note is unsettled;
// what this one delivers, and the error rows it asks for, go into `e`. Answers the link's
// answer.
Result<hotel::ResultadoApunte> ApunteConRegistro(platform::Db &db, EntregasReversion &e,
    const hotel::CargoFront &comoCargo, const QString &mesa, int fila,
    const std::function<hotel::ResultadoApunte()> &envia);

// One stock record (`escribe`: CargaFrontBCF, CargaFrontBCF2 or CargaFrontBLI2) of payment row
// `fila` under the same rule, logged as its file's own entry.
Result<hotel::ResultadoApunte> ApunteAlmacenConRegistro(platform::Db &db, EntregasReversion &e,
    const QString &mesa,
    hotel::ResultadoApunte (*escribe)(platform::Db &, const hotel::RegistroAlmacen &),
    const hotel::RegistroAlmacen &registro, int fila);

// How a modification pads the rate text of its stock records: a delivery note's after two
// characters alone, a ticket's to two decimals, the tips file's (and the new document's) after
// two characters or fewer.
enum class RellenoIva { Albaran, Tiquet, Tips };
// Department `dpto`'s VAT rate text (DevuelveIvaTexto) padded so.
Result<QString> TextoIvaDocumento(int dpto, RellenoIva relleno);

// What the reversal of one document works on, and what it leaves.
struct ReversionEnCurso
{
    platform::Db &db;
    data::ClaveDocumento clave;
    ValoresAnulacion valores {};
    AjustesReversion ajustes {};
    DocumentoReversion documento {};
    DesgloseCobro panel {}; // the edit panel's slots; the grouped-lines pass reduces them
    // What the document's charge posted, slot by slot, when it kept it: the cancellation posts
    // back exactly that, and nothing where it posted nothing. Read by ReversionFront.
    std::optional<data::ApuntesCobro> apuntes {};
    DocumentoAnulacion anulacion {}; // filled by the cancelling step
    Importe sinAgrupar {}; // net total of the lines the grouped pass did not post
    EntregasReversion entregas {};
    // The edit's stock records of a ticket, written once: what their last answers were, kept
    // for the slots after the one that wrote them.
    struct
    {
        bool resumen = false, lineas = false;
    } almacen {};
    // The ticket summaries the document's charge kept, slot by slot (none for a document charged
    // before they were kept): its cancellation sends each back turned, once. Read by
    // ReversionFront.
    data::ResumenesCobro resumenes {};
    // What of the charge's stock records went back already: each goes once for the document,
    // whichever slot comes first.
    struct
    {
        bool resumenes = false, lineas = false;
    } devuelto {};
    // A posting that failed: the notice the caller shows after its roll-back (the link's own
    // first, when it gave one) and why, for the error log.
    struct Aviso
    {
        QString mensaje, titulo;
        QString previoMensaje, previoTitulo;
        QString motivo;
    } aviso {};
};

// The steps of a slot that belong to the caller. `haceDocumento` makes the cancelling document
// (called once, with the kind of slot 0) and answers its numbers or a failure with its notice;
// `antesDelApunte` runs for each slot that is not an invitation just before its posting (the
// signature and the refund of slot 0), and a failure stops the reversal; `trasElApunte`, when
// set, hears of each slot's posting, made or not (the modification's trace).
struct PasosReversion
{
    std::function<Result<DocumentoAnulacion>(int tipoFila0)> haceDocumento;
    std::function<Status(const ValoresFila &fila)> antesDelApunte;
    std::function<void(const ValoresFila &fila, bool hecho)> trasElApunte;
};

// The grouped lines: makes the cancelling document, then posts each grouped line through
// CargaFrontMesa ("Anular") to its destination department, taking it off the slots and the
// totals; adds up the net amount of the others. Nothing when lAgrupaLinea is off.
Status ReversionLineasAgrupadas(ReversionEnCurso &r, const PasosReversion &pasos);

// One slot that is not an invitation, after its own steps: its log row when the method does not
// post, the stock records, CargaFront with the amounts turned, the file check and the lines'
// mark. Not for the edit, whose slots ReversionFront posts by its own rules: a delivery note's
// stock records after each posting, a ticket's before, in slot 0's pass (the tips file in the
// tips slot's), and the posting traced.
Status ApunteFilaReversion(ReversionEnCurso &r, const ValoresFila &f);

// An invitation slot: CargaInvitacionFront with the amounts turned, the lines' mark and the
// stock records (from the edit, a ticket's own in slot 0's pass alone).
Status ApunteInvitacionReversion(ReversionEnCurso &r, const ValoresFila &f);

// The whole hotel side: the grouped lines (when on), then slots 0 to 4, with the cancelling
// document made on the first slot the pass visits when the grouped pass did not make it (and
// after the slots when none is visited). Inside the caller's transaction; on a failure the
// caller rolls back, then calls RegistraEntregasReversion.
Status ReversionFront(ReversionEnCurso &r, const PasosReversion &pasos);

// With no transaction open, before document `clave` is cancelled or modified, by every path:
// the postings that an attempt killed midway left unsettled, its reversal's and a
// modification's new document's, are asked about (ConfirmaApuntesSinConfirmar); a failure is
// the notice that refuses the operation.
Status ConfirmaApuntesDocumento(platform::Db &db, const data::ClaveDocumento &clave);

// Once document `clave`'s cancellation committed: the new document's postings that the front
// office holds from a modification of it killed midway belong to no document any more. Each is
// logged for the reconciliation and goes, and told: its notice is added to `aviso`.
void LiquidaModificacionDeshecha(
    platform::Db &db, const data::ClaveDocumento &clave, data::AvisoCobro &aviso);

// After the caller's commit: the notes of the postings in `e` go.
void TerminaEntregasReversion(platform::Db &db, const EntregasReversion &e);

// After the caller's roll-back: the postings that reached the hotel go into the posting log
// under the document's key, and the error rows the link asked for are written.
// `mesa`: the postings' key (MesaReversion or MesaModificacion).
Status RegistraEntregasReversion(
    platform::Db &db, const QString &mesa, const EntregasReversion &e, int ticket, int albaran);

} // namespace kuz::charging
