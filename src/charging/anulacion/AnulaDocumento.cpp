/*
 * Works out the amounts that the reversal of a closed document hands the hotel, then drives the
 * cancellation around that reversal. AnulaDocumento settles what earlier attempts left, opens a
 * transaction, claims and reads the document, and has PreparaValoresAnulacion fill one
 * ValoresAnulacion from the panel, the department's VAT rules and the stored lines. ReversionFront
 * then reverses the postings and calls back two lambdas, one writing the cancelling document, the
 * other signing and refunding. They leave their results in locals that the failure path and the
 * steps after the commit read. Whatever can still stop the cancellation comes before the commit.
 */
#include "charging/anulacion/AnulaDocumento.h"

#include "charging/Abonados.h"
#include "charging/CajonCashlogy.h"
#include "charging/CajonCobro.h"
#include "charging/CajonEnVuelo.h"
#include "charging/DesgloseDocumento.h"
#include "charging/anulacion/DocumentoAnulacion.h"
#include "charging/anulacion/DocumentosAnulados.h"
#include "charging/anulacion/ImprimeAnulacion.h"
#include "charging/anulacion/PartesDocumento.h"
#include "charging/cierre/CierreMesa.h"
#include "common/Avisos.h"
#include "data/cobro/RepartoDivision.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/tira/Numeracion.h"
#include "data/tira/Operaciones.h"
#include "fiscal/ticketbai/AnulacionTicketBAI.h"
#include "platform/db/Db.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace kuz::charging {

using data::AvisoCobro;
using platform::Db;
using platform::DbErrorKind;

// An empty or non-numeric code is no error: the answer is a successful -1, given without a lookup,
// so a caller that tests ok() carries on and must expect -1 as a kind.
Result<int> TipoFilaCero(const DesgloseCobro &panel, int departamento)
{
    bool ok = false;
    const int codigo = panel.filas[0].codigo.trimmed().toInt(&ok);
    if (!ok)
        return -1;
    return data::TipoFormaPago(codigo, departamento);
}

Status PartesDocumentoHotel(ValoresAnulacion &v, const DesgloseCobro &panel,
    LineasDocumento &lineas, int tipoFila0, bool costeInvitacion, const data::ParteDeLineas *leida)
{
    using Parte = Result<Importe> (*)(const DesgloseCobro &, LineasDocumento &);
    // The readers share one signature, so the basis is chosen once and a single loop serves all
    // three cases. Their order (food, drink, other) must match that of destino.
    std::array<Parte, 3> partes;
    // VAT wins over cost: a department that posts with VAT gets the ticket totals even for an
    // invitation under lInviCoste.
    const bool alCoste = !v.ivaIncluido && costeInvitacion
        && terminal::encendido(terminal::Param.lInviCoste) && tipoFila0 == data::Invitacion;
    if (v.ivaIncluido)
        partes = { &TotalComidaTiquet, &TotalBebidaTiquet, &TotalOtrosTiquet };
    else if (alCoste)
        partes = { &CosteComidaTiquet, &CosteBebidaTiquet, &CosteOtrosTiquet };
    else
        partes = { &BaseComidaTiquet, &BaseBebidaTiquet, &BaseOtrosTiquet };
    std::array<Importe *, 3> destino { &v.comida, &v.bebida, &v.otros };
    // A divided table's part: the kinds the split kept on its lines, its discount's share within
    // them, as its charge posted them.
    if (!alCoste) {
        // Owns the parts when they are read here. It sits outside the inner block because leida is
        // left pointing at it and is used after that block ends.
        std::optional<data::ParteDeLineas> propia;
        if (!leida) {
            const data::ClaveDocumento &clave = lineas.clave();
            auto r = data::LeeParteDeLineas(lineas.db(),
                QStringLiteral("FROM Tira WHERE ") + clave.condicion(), clave.valores());
            if (!r.ok())
                return Status::failureOf(r);
            propia = std::move(*r);
            leida = &*propia;
        }
        // Parts kept by the split are copied as they stand, and the early return keeps the
        // discount step below from touching them. Without them the document is valued from its
        // lines like an undivided one.
        if (const std::optional<data::PartesDeApunte> &parte = leida->apunte(!v.ivaIncluido)) {
            for (size_t i = 0; i < destino.size(); ++i)
                *destino[i] = (*parte)[i];
            return {};
        }
    }
    // The percentage comes off here only where the lines do not carry it already: lines stored
    // as charged carry the ticket's discounts.
    bool quitaDto = v.ivaIncluido && panel.dto > Importe() && v.factorIva > 0;
    // The test on factorIva also protects the division in the loop. Net and cost totals never have
    // the percentage taken off here.
    if (quitaDto) {
        auto leidas = lineas.lineas();
        if (!leidas.ok())
            return Status::failureOf(leidas);
        // A single line with a stored charged amount switches the deduction off for the whole
        // document; otherwise the discount would be counted twice.
        quitaDto = std::none_of(leidas->begin(), leidas->end(),
            [](const LineaCobro &l) { return l.cobrado.has_value(); });
    }
    for (size_t i = 0; i < partes.size(); ++i) {
        auto t = partes[i](panel, lineas);
        // A failure on the second or third part leaves the earlier ones already written in v, so
        // after an error v must not be used.
        if (!t.ok())
            return Status::failureOf(t);
        Importe total = *t;
        if (quitaDto) {
            // The percentage is applied to the net figure and the VAT put back afterwards. With a
            // factor of 1.10 and a 10 % discount, 110.00 gives 100.00 net, less 10.00, and 90.00
            // times 1.10 stores 99.00.
            const Importe neto = total.divide(v.factorIva, 2);
            const Importe dto = neto.porcentaje(panel.dto).redondea();
            total = (neto - dto).multiplica(v.factorIva, 2);
        }
        *destino[i] = total;
    }
    return {};
}

// Fills v in an order that matters: PartesDocumentoHotel reads factorIva and ivaIncluido, so both
// are set before it is called. On failure v is left half filled.
Result<int> PreparaValoresAnulacion(Db &db, const PeticionAnulacion &p,
    const DocumentoReversion &documento, bool costeInvitacion, ValoresAnulacion &v)
{
    const data::ClaveDocumento &clave = p.clave;
    const int dpto = clave.departamento;
    v.numero = clave.nTiquet;
    v.albaran = clave.albaran;
    v.dptoLista = dpto;
    v.dptoTerminal = p.dptoTerminal;
    v.motivo = p.motivo;
    auto f = data::DevuelveIva(dpto, false);
    if (!f.ok())
        return Result<int>::failureOf(f);
    v.factorIva = *f;
    // The share of the price left after the discount: 15 % gives 0.85, and no discount gives 1.
    v.factorDto = (100.0 - p.panel.dto.toDouble()) / 100.0;
    v.tips = p.panel.tips;
    auto ivaIncluido = data::EnviaFrontIvaIncDpto(dpto);
    if (!ivaIncluido.ok())
        return Result<int>::failureOf(ivaIncluido);
    v.ivaIncluido = *ivaIncluido;
    for (const LineaReversion &l : documento.lineas) {
        Importe a = l.importe.multiplica(l.unidades);
        // Each line is brought to net and rounded on its own before it is added, so the base can
        // differ by cents from the net of the total: two lines of 0.50 at 1.10 give 0.45 + 0.45 =
        // 0.90, while 1.00 at once gives 0.91. A factor of 1 or less leaves the amount as it is.
        if (v.factorIva > 1)
            a = a.divide(v.factorIva, 2);
        v.base += a;
    }
    auto tipo = TipoFilaCero(p.panel, dpto);
    if (!tipo.ok())
        return tipo;
    const int tipoFila0 = *tipo;
    LineasDocumento lineas(db, clave);
    if (const Status st = PartesDocumentoHotel(v, p.panel, lineas, tipoFila0, costeInvitacion);
        !st.ok())
        return Result<int>::failureOf(st);
    return tipoFila0;
}

AvisoCobro AvisoReversion(const ReversionEnCurso &r, const Status &st)
{
    AvisoCobro a;
    // Message and title fall back separately, so a posting notice without a title still keeps its
    // own text. The database or step error is used only when the reversal left no message.
    a.mensaje = r.aviso.mensaje.isEmpty() ? common::TextoFallo(st.error()) : r.aviso.mensaje;
    a.titulo = r.aviso.titulo.isEmpty() ? kTituloErrorAnulacion : r.aviso.titulo;
    a.previoMensaje = r.aviso.previoMensaje;
    a.previoTitulo = r.aviso.previoTitulo;
    return a;
}

// Ends as Rehusada when a check turns the document away before its cancelling document is written,
// as Fallida when the transaction is given up after an error, and as Hecha only once the commit
// has succeeded.
ResultadoAnulacion AnulaDocumento(Db &db, const PeticionAnulacion &p)
{
    ResultadoAnulacion res;
    const data::ClaveDocumento &clave = p.clave;
    const int dpto = clave.departamento;
    const QString numeroTexto = QString::number(clave.numero());
    // Does not roll back. A refusal made while the transaction is open must call t.rollback()
    // first, as the two below do.
    auto rehusa = [&](const AvisoCobro &a) {
        res.estado = EstadoAnulacion::Rehusada;
        res.aviso = a;
        return res;
    };
    // A document of number 0 where no delivery notes are kept would stand for every line of
    // the department without a number.
    if (clave.nTiquet == 0 && terminal::Param.PreFactura.trimmed() == QLatin1String("0"))
        return rehusa(AvisoAnulacion(kAnulacionNoEfectuada + numeroTexto));

    std::unique_ptr<CajonCobro> cajon;
    PeticionCajon peticionCajon;
    std::optional<FinCajon> reembolso;
    std::vector<data::NotaCajon> notasCajon;
    // Stays empty until the document is read and its values are ready. The failure path tests it,
    // so an early failure records no deliveries.
    std::optional<ReversionEnCurso> r;
    // Whatever ends the transaction without its commit: the notice, and what reached a peer that
    // no roll-back takes back recorded after it.
    auto falla = [&](platform::Transaction &t, AvisoCobro a, bool deBaseDatos) {
        // Read before the roll-back and the records below use the same connection. Callers pass
        // false for failures that are not the database's, so that a busy state left by some other
        // statement cannot hide their own notice.
        const bool ocupado = deBaseDatos && db.lastError().kind == DbErrorKind::Busy;
        t.rollback();
        if (r && (!r->entregas.entregados.empty() || !r->entregas.fallos.empty()))
            (void)RegistraEntregasReversion(
                db, MesaReversion(clave), r->entregas, r->anulacion.numero, r->anulacion.albaran);
        RegistraConNotasCajon(db, notasCajon, [&] {
            // Set as soon as the machine has been asked and has answered, paid or not, so an
            // attempt that did not end in payment is recorded too.
            if (reembolso && cajon)
                (void)RegistraReembolsoDeshecho(db, *cajon, peticionCajon, *reembolso);
        });
        res.estado = EstadoAnulacion::Fallida;
        res.aviso = ocupado ? charging::avisoOcupado() : a;
        return res;
    };

    // Money a machine may hold from an operation of this terminal that was not settled, or from
    // a refund or a sale of this document that a stopped terminal left.
    if (auto avisos = ResuelveCobrosCajonDeDocumento(db, MesaReversion(clave)); !avisos.ok())
        return rehusa(AvisoAnulacion(common::TextoFallo(avisos.error())));
    else if (!avisos->isEmpty())
        return rehusa(AvisoAnulacion(avisos->join(QLatin1Char('\n')), kTituloCobroCajon));
    // An earlier attempt killed midway may have left the hotel holding some of its postings.
    if (const Status st = ConfirmaApuntesDocumento(db, clave); !st.ok())
        return rehusa(AvisoAnulacion(common::TextoFallo(st.error()), hotel::kTituloApunteFront));

    platform::Transaction t(db);
    if (!t.active())
        return falla(t, AvisoAnulacion(common::TextoFallo(t.error())), true);
    // The claim comes first: a second terminal cancelling the same document waits here for the
    // first one's end and is then refused, before it reads anything.
    auto reclamada = ReclamaAnulacion(db, clave, p.camarero);
    if (!reclamada.ok())
        return falla(t, AvisoAnulacion(common::TextoFallo(reclamada.error())), true);
    // An error and a lost claim are told apart: the first is a failure, while false means another
    // cancellation already holds the document.
    if (!*reclamada) {
        t.rollback();
        return rehusa(AvisoAnulacion(kDocumentoYaAnulado));
    }
    auto leido = LeeDocumentoReversion(db, clave, dpto);
    if (!leido.ok())
        return falla(t, AvisoAnulacion(common::TextoFallo(leido.error())), true);
    DocumentoReversion doc = *leido;
    DocumentoReversion *documento = &doc;
    // The roll-back also drops the claim just made, so a refused document is not left claimed.
    if (documento->lineas.empty()) {
        t.rollback();
        return rehusa(AvisoAnulacion(kAnulacionNoEfectuada + numeroTexto));
    }

    // The values the steps share.
    ValoresAnulacion v;
    auto preparados = PreparaValoresAnulacion(db, p, *documento, true, v);
    if (!preparados.ok())
        return falla(t, AvisoAnulacion(common::TextoFallo(preparados.error())), true);
    const int tipoFila0 = *preparados;

    r.emplace(ReversionEnCurso { db, clave, v, AjustesReversion::actuales(), *documento, p.panel });
    const bool verifactu = terminal::Param.lActivadoConexionVeriFactu != 0;
    const bool ticketBai = terminal::Param.lActivadoConexionTicketBAI != 0;
    // The kind stored with the document, whereas tipoFila0 comes from the code in the panel.
    // TicketBAI goes by the stored one, the print by the panel's, and Verifactu looks at both.
    const int tipoFp0 = documento->primera.tipo[0];
    // Filled by the step before the posting when signing or the refund fails. A message here takes
    // precedence over the reversal's own notice and marks the failure as not the database's.
    AvisoCobro avisoPaso;
    fiscal::ticketbai::PasoTicketBAI pasoTbai;
    pasoTbai.servicio = p.servicioTbai;
    bool firmada = false;
    RutinaAnulacion rutina = RutinaAnulacion::Albaran;

    PasosReversion pasos;
    // Puts the new number in d.numero for a ticket and in d.albaran for a delivery note, and notes
    // in rutina which route was taken, since the print after the commit depends on it.
    pasos.haceDocumento = [&](int tipoFila) -> Result<DocumentoAnulacion> {
        DocumentoAnulacion d;
        Result<int> n = 0;
        if (clave.nTiquet != 0) {
            // A negative ticket where the department keeps them, but never for an invitation
            // slot's own cancellation, nor for one signed under TicketBAI.
            const bool abonoTbai = EsAbonoTicketBAI(clave, tipoFp0);
            auto negativos = data::PermiteTicketNegativos(dpto);
            if (!negativos.ok())
                return Result<DocumentoAnulacion>::failureOf(negativos);
            // Tested before Verifactu, so a department with negative tickets uses them even when
            // that link is on. An invitation slot without agrupaLinea falls through to the credit
            // note or the plain cancelling ticket.
            if (*negativos && !abonoTbai
                && (r->ajustes.agrupaLinea || tipoFila != data::Invitacion)) {
                rutina = RutinaAnulacion::TiquetNegativos;
                n = AnularTiquetNegativos(db, clave);
            } else if (verifactu || abonoTbai) {
                // When both systems would call for a credit note, the TicketBAI series is the one
                // used.
                auto serie = abonoTbai ? fiscal::ticketbai::SerieAbonoTicketBAI(db, dpto)
                                       : data::DevuelveSerieFR(db, dpto);
                if (!serie.ok())
                    return Result<DocumentoAnulacion>::failureOf(serie);
                d.serie = *serie;
                rutina = RutinaAnulacion::TiquetAbono;
                n = AnularTiquetAbono(db, clave, p.motivo, d.serie);
            } else {
                rutina = RutinaAnulacion::Tiquet;
                n = AnularTiquet(db, clave, p.motivo);
            }
            if (!n.ok())
                return Result<DocumentoAnulacion>::failureOf(n);
            d.numero = *n;
        } else {
            rutina = RutinaAnulacion::Albaran;
            n = AnularAlbaran(db, clave);
            if (!n.ok())
                return Result<DocumentoAnulacion>::failureOf(n);
            d.albaran = *n;
        }
        return d;
    };
    // Signing comes before the refund on purpose: a signature that fails stops here with the cash
    // still in the machine, while money already paid out could not be rolled back. Slots after the
    // first pass straight through, so neither step is repeated.
    pasos.antesDelApunte = [&](const ValoresFila &fila) -> Status {
        if (fila.fila != 0)
            return {};
        // Relies on the cancelling document having been written already, as its number is read
        // from r->anulacion. A delivery note has no ticket number and is not signed.
        if (ticketBai && r->anulacion.numero > 0 && tipoFp0 != data::Habitacion
            && tipoFp0 != data::Invitacion) {
            fiscal::ticketbai::AnulacionTBAI a;
            a.departamento = dpto;
            a.serieCancelado = clave.serie;
            a.numeroCancelado = clave.nTiquet;
            a.serieAnulacion = r->anulacion.serie;
            a.numeroAnulacion = r->anulacion.numero;
            a.dto = p.panel.dto;
            auto firma = fiscal::ticketbai::FirmaAnulacionTicketBAI(db, a, pasoTbai);
            if (!firma.ok()) {
                avisoPaso = AvisoAnulacion(
                    common::TextoFallo(firma.error()), fiscal::ticketbai::kTituloErrorComunicacion);
                return Status::failure(firma.error());
            }
            // Can be false without an error; then nothing is sent after the commit.
            firmada = *firma;
        }
        cajon = CajonReembolsoTerminal();
        // A terminal without a refund machine gets a null pointer and goes on to the posting.
        if (cajon) {
            peticionCajon.ticket = r->anulacion.numero;
            peticionCajon.albaran = r->anulacion.albaran;
            peticionCajon.anulado = clave.nTiquet;
            peticionCajon.departamento = dpto;
            peticionCajon.camarero = p.camarero;
            peticionCajon.mesa = p.mesaVentas;
            // The same key that ResuelveCobrosCajonDeDocumento was given at the start, so a refund
            // cut short can be found by the next attempt on this document.
            peticionCajon.documento = MesaReversion(clave);
            reembolso = ReembolsaCajon(*cajon, p.panel, peticionCajon, p.panelCajon,
                [&](const std::function<FinCajon()> &espera) {
                    return PideAlCajon(db, *cajon, peticionCajon, espera, notasCajon, false);
                });
            // Any ending other than a full payment fails the slot, and with it the whole
            // cancellation.
            if (reembolso->tipo != FinCajon::Pagado) {
                avisoPaso = reembolso->aviso;
                return Status::failure(reembolso->aviso.mensaje);
            }
        }
        return {};
    };

    if (const Status st = ReversionFront(*r, pasos); !st.ok()) {
        const AvisoCobro a = avisoPaso.mensaje.isEmpty() ? AvisoReversion(*r, st) : avisoPaso;
        return falla(t, a, avisoPaso.mensaje.isEmpty());
    }
    // Catches a reversal that reports success without having produced a cancelling document;
    // committing then would leave only the claim and the postings.
    if (!r->anulacion.hecho())
        return falla(t, AvisoAnulacion(kAnulacionNoEfectuada + numeroTexto), false);
    auto abono = DevuelveAbonoDocumento(db, clave, ClaveAnulacion(clave, r->anulacion));
    if (!abono.ok())
        return falla(t, AvisoAnulacion(common::TextoFallo(abono.error())), true);

    const QString mesaLog = p.mesaVentas.trimmed().isEmpty() ? QStringLiteral("0") : p.mesaVentas;
    if (const Status st = data::RegistraOperacion(db, p.camarero, p.dptoTerminal,
            QStringLiteral("ANULACION TICKET"), mesaLog, 0, 0, 0, clave.nTiquet, QString());
        !st.ok())
        return falla(t, AvisoAnulacion(common::TextoFallo(st.error())), true);

    // The pending Verifactu record goes with the cancellation: a crash before its send leaves it
    // queued.
    const bool pideVerifactu = verifactu && clave.nTiquet > 0 && tipoFila0 != data::Habitacion
        && tipoFila0 != data::Invitacion
        && fiscal::verifactu::EsElegibleVerifactu(clave.nTiquet, tipoFp0);
    // Series and number joined without a separator: series "A" and ticket 120 give "A120". The
    // pending record and the later send use this same text.
    const QString facturaAnulada = clave.serie + QString::number(clave.nTiquet);
    if (pideVerifactu) {
        auto registro = fiscal::verifactu::GrabaAnulacionVerifactu(
            db, dpto, facturaAnulada, r->anulacion.serie, r->anulacion.numero, v.factorIva);
        if (!registro.ok())
            return falla(t, AvisoAnulacion(common::TextoFallo(registro.error())), true);
    }

    // The last point at which the cancellation can fail. If the commit is refused, the refund and
    // the hotel deliveries have already happened, so falla records them.
    if (const Status st = t.commit(); !st.ok())
        return falla(t, AvisoAnulacion(common::TextoFallo(st.error())), true);
    // Closes the notes of the cash machine and of the hotel deliveries now that the document
    // stands; until the commit they were needed in case of a failure.
    TerminaCobrosCajon(db, notasCajon);
    TerminaEntregasReversion(db, r->entregas);
    res.estado = EstadoAnulacion::Hecha;
    res.documento = r->anulacion;
    if (!abono->isEmpty())
        res.aviso = AvisoAnulacion(*abono, kTituloAbonoAnulado);
    LiquidaModificacionDeshecha(db, clave, res.aviso);

    if (firmada)
        fiscal::ticketbai::EnviaTrasCierre(db, pasoTbai);
    // The returned status is dropped because the cancellation is already committed; what there is
    // to tell reaches the caller through res.avisosVerifactu.
    if (pideVerifactu)
        (void)fiscal::verifactu::AnulaFacturaVerifactu(db, dpto, facturaAnulada, clave.nTiquet,
            r->anulacion.serie, r->anulacion.numero, v.factorIva, false, res.avisosVerifactu);
    // The print runs after the commit: a printer's failure is told, the cancellation stands.
    DocumentoImpresoAnulacion impreso;
    impreso.rutina = rutina;
    impreso.departamento = dpto;
    impreso.numero
        = rutina == RutinaAnulacion::Albaran ? r->anulacion.albaran : r->anulacion.numero;
    impreso.anulado = clave.numero();
    impreso.tipoFormaPago = tipoFila0;
    if (const Status st = ImprimeAnulacion(impreso); !st.ok())
        AnotaFalloImpresion(res.avisosImpresion, QStringLiteral("Impresión de la anulación"),
            st.error(), r->anulacion.numero, r->anulacion.albaran);
    return res;
}

} // namespace kuz::charging
