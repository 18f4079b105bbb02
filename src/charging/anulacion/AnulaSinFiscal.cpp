#include "charging/anulacion/AnulaSinFiscal.h"

#include "charging/Abonados.h"
#include "charging/CajonEnVuelo.h"
#include "charging/LogTicket.h"
#include "charging/anulacion/CajonModificacion.h"
#include "charging/anulacion/DocumentosAnulados.h"
#include "charging/anulacion/GrabaCobroTiquet.h"
#include "charging/anulacion/ImprimeAnulacion.h"
#include "charging/anulacion/PartesDocumento.h"
#include "charging/cierre/CierreMesa.h"
#include "common/Avisos.h"
#include "data/cobro/RepartoDivision.h"
#include "data/cobro/RepartoImporte.h"
#include "data/hotel/ApuntesCobro.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Personal.h"
#include "data/tira/CargoAFront.h"
#include "data/tira/Numeracion.h"
#include "data/tira/Operaciones.h"
#include "fiscal/ticketbai/AnulacionTicketBAI.h"
#include "hotel/DesvioPMS.h"
#include "hotel/EnlaceHotel.h"
#include "platform/db/Db.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

namespace kuz::charging {

using data::AvisoCobro;
using hotel::CargoFront;
using hotel::RegistroAlmacen;
using hotel::ResultadoApunte;
using platform::Db;
using platform::DbErrorKind;

namespace {

// A database failure's notice: the busy one when another terminal held the lock past the wait.
AvisoCobro avisoDb(Db &db, const QString &mensaje)
{
    return db.lastError().kind == DbErrorKind::Busy ? charging::avisoOcupado()
                                                    : AvisoAnulacion(common::TextoFallo(mensaje));
}

// After the roll-back: what reached the hotel, so that trying again does not post it twice.
void registraEntregas(
    Db &db, const QString &mesa, const EntregasReversion &e, const DocumentoAnulacion &d)
{
    if (!e.entregados.empty() || !e.fallos.empty())
        (void)RegistraEntregasReversion(db, mesa, e, d.numero, d.albaran);
}

} // namespace

AvisoCobro RehusaSinFiscal(const PeticionAnulacion &p)
{
    const int dpto = p.clave.departamento;
    const auto lectura = data::EsSoloLectura(p.camarero, dpto);
    if (lectura.ok() && *lectura)
        return AvisoAnulacion(
            QStringLiteral("Opción No Disponible"), QStringLiteral("Derechos de Usuario"));
    auto k0 = data::TipoFormaPago(p.panel.filas[0].codigo.trimmed().toInt(), dpto);
    if (k0.ok() && *k0 == data::Habitacion) {
        // The room is asked as the link stands: no diversion check first.
        const auto huesped = hotel::ConsultaHabitacion(p.panel.filas[0].habitacion, p.dptoTerminal);
        if (huesped.ok()
            && (*huesped == hotel::kHabitacionLibre || *huesped == hotel::kHabitacionInexistente))
            return AvisoAnulacion(
                QStringLiteral("La habitación ya no esta Disponible, no se puede Anular."),
                QStringLiteral("Check-Out"));
    }
    return {};
}

ResultadoAnulacion AnulacionSinFiscal(
    Db &db, const PeticionAnulacion &p, EntregasReversion &entregas)
{
    ResultadoAnulacion res;
    const data::ClaveDocumento &clave = p.clave;
    const int dpto = clave.departamento;
    const QString noEfectuada = kAnulacionNoEfectuada + QString::number(clave.numero());
    auto termina = [&](EstadoAnulacion e, const AvisoCobro &a) {
        res.estado = e;
        res.aviso = a;
        return res;
    };
    auto fallaDb = [&](const QString &mensaje) {
        res.errorDb = mensaje;
        return termina(EstadoAnulacion::Fallida, avisoDb(db, mensaje));
    };
    // Number 0 where no delivery notes are kept would stand for every unnumbered line.
    if (clave.nTiquet == 0 && !terminal::encendido(terminal::Param.PreFactura.trimmed()))
        return termina(EstadoAnulacion::Rehusada, AvisoAnulacion(noEfectuada));

    auto leido = LeeDocumentoReversion(db, clave, dpto);
    if (!leido.ok())
        return fallaDb(leido.error());
    if (leido->lineas.empty())
        return termina(EstadoAnulacion::Rehusada, AvisoAnulacion(noEfectuada));
    auto reclamada = ReclamaAnulacion(db, clave, p.camarero);
    if (!reclamada.ok())
        return fallaDb(reclamada.error());
    if (!*reclamada)
        return termina(EstadoAnulacion::Rehusada, AvisoAnulacion(kDocumentoYaAnulado));

    // The edit values an invitation at cost under lInviCoste.
    ValoresAnulacion v;
    if (auto preparados = PreparaValoresAnulacion(db, p, *leido, p.desdeEdicion, v);
        !preparados.ok())
        return fallaDb(preparados.error());
    // The browser's edit reverses by its own rules, without the grouped lines; the hidden key's
    // modification and the cancellation by those without fiscal steps.
    AjustesReversion ajustes = AjustesReversion::actuales();
    if (p.desdeEdicion) {
        ajustes.edicion = true;
        ajustes.agrupaLinea = false;
    } else {
        ajustes.sinFiscal = true;
    }
    ReversionEnCurso r { db, clave, v, ajustes, *leido, p.panel };

    PasosReversion pasos;
    pasos.haceDocumento = [&](int) -> Result<DocumentoAnulacion> {
        DocumentoAnulacion d;
        if (clave.nTiquet == 0) {
            auto n = AnularAlbaran(db, clave);
            if (!n.ok())
                return Result<DocumentoAnulacion>::failureOf(n);
            d.albaran = *n;
            return d;
        }
        // A negative ticket where the department keeps them, else a cancelling ticket; the edit
        // cancels by a ticket, or by a credit note of the department's series under Verifactu
        // and where TicketBAI signs it.
        RutinaAnulacion rutina = RutinaAnulacion::Tiquet;
        const bool abonoTbai = p.desdeEdicion && EsAbonoTicketBAI(clave, leido->primera.tipo[0]);
        if (!p.desdeEdicion) {
            auto negativos = data::PermiteTicketNegativos(dpto);
            if (!negativos.ok())
                return Result<DocumentoAnulacion>::failureOf(negativos);
            if (*negativos)
                rutina = RutinaAnulacion::TiquetNegativos;
        } else if (terminal::Param.lActivadoConexionVeriFactu != 0 || abonoTbai) {
            auto serie = abonoTbai ? fiscal::ticketbai::SerieAbonoTicketBAI(db, dpto)
                                   : data::DevuelveSerieFR(db, dpto);
            if (!serie.ok())
                return Result<DocumentoAnulacion>::failureOf(serie);
            d.serie = *serie;
            rutina = RutinaAnulacion::TiquetAbono;
        }
        auto n = rutina == RutinaAnulacion::TiquetNegativos ? AnularTiquetNegativos(db, clave)
            : rutina == RutinaAnulacion::TiquetAbono
            ? AnularTiquetAbono(db, clave, p.motivo, d.serie)
            : AnularTiquet(db, clave, p.motivo);
        if (!n.ok())
            return Result<DocumentoAnulacion>::failureOf(n);
        d.numero = *n;
        return d;
    };
    const Status st = ReversionFront(r, pasos);
    entregas = r.entregas;
    res.documento = r.anulacion;
    if (!st.ok()) {
        const AvisoCobro a = AvisoReversion(r, st);
        // No notice of the hotel's: a statement failed.
        return r.aviso.mensaje.isEmpty() ? fallaDb(a.mensaje)
                                         : termina(EstadoAnulacion::Fallida, a);
    }
    if (!r.anulacion.hecho())
        return termina(EstadoAnulacion::Fallida, AvisoAnulacion(noEfectuada));
    auto abono = DevuelveAbonoDocumento(db, clave, ClaveAnulacion(clave, r.anulacion));
    if (!abono.ok())
        return fallaDb(abono.error());

    // The edit's modification logs itself once, as "MODIFICACION TICKET".
    const QString mesaLog = p.mesaVentas.trimmed().isEmpty() ? QStringLiteral("0") : p.mesaVentas;
    if (!p.desdeEdicion)
        if (const Status log = data::RegistraOperacion(db, p.camarero, p.dptoTerminal,
                QStringLiteral("ANULACION TICKET"), mesaLog, 0, 0, 0, clave.nTiquet, QString());
            !log.ok())
            return fallaDb(log.error());
    res.estado = EstadoAnulacion::Hecha;
    if (!abono->isEmpty())
        res.aviso = AvisoAnulacion(*abono, kTituloAbonoAnulado);
    return res;
}

ResultadoAnulacion AnulaSinFiscal(Db &db, const PeticionAnulacion &p)
{
    if (const AvisoCobro a = RehusaSinFiscal(p); !a.mensaje.isEmpty()) {
        ResultadoAnulacion res;
        res.estado = EstadoAnulacion::Rehusada;
        res.aviso = a;
        return res;
    }
    if (const Status st = ConfirmaApuntesDocumento(db, p.clave); !st.ok()) {
        ResultadoAnulacion res;
        res.estado = EstadoAnulacion::Rehusada;
        res.aviso = AvisoAnulacion(st.error(), hotel::kTituloApunteFront);
        return res;
    }
    platform::Transaction t(db);
    if (!t.active()) {
        ResultadoAnulacion res;
        res.aviso = avisoDb(db, t.error());
        return res;
    }
    EntregasReversion entregas;
    ResultadoAnulacion res = AnulacionSinFiscal(db, p, entregas);
    if (res.hecha()) {
        if (const Status st = t.commit(); !st.ok()) {
            res.estado = EstadoAnulacion::Fallida;
            res.aviso = avisoDb(db, st.error());
        } else {
            TerminaEntregasReversion(db, entregas);
            LiquidaModificacionDeshecha(db, p.clave, res.aviso);
        }
    }
    if (!res.hecha()) {
        t.rollback();
        registraEntregas(db, MesaReversion(p.clave), entregas, res.documento);
        res.documento = {};
    }
    return res;
}

bool ApuntaConIvaNuevo(bool edicion, bool ivaIncluido, int tipo)
{
    return tipo == data::Invitacion ? ivaIncluido : edicion && ivaIncluido;
}

Result<std::vector<ValoresFila>> ValoresFilasNuevo(double f, const DesgloseCobro &panel,
    const TotalPagos &t, const std::array<int, data::kFilasCobro> &tipos, bool edicion,
    bool ivaIncluido)
{
    std::vector<ValoresFila> filas;
    std::vector<Importe> apuntes;
    const std::vector<Importe> bases = BasesFilas(panel, f > 1 ? f : f + 1);
    for (int i = 0; i < data::kFilasCobro; ++i) {
        const data::FilaCobro &caja = panel.filas[size_t(i)];
        if (caja.valor().isZero())
            break;
        ValoresFila s;
        s.fila = i;
        s.tipo = tipos[size_t(i)];
        Importe a = caja.valor();
        if (caja.tips) {
            a -= panel.tips;
            s.tips = panel.tips;
        }
        s.bruto = edicion ? a.redondea(2) : a;
        // Its share of the document's base, as its slot keeps it: each slot's own amount net of
        // VAT, rounded alone, would leave the postings a cent off the lines (20,00 + 3,69 of a
        // base of 21,54 gives 18,18 + 3,35). A divided table's part, its share of the base the
        // split kept.
        s.neto = bases[size_t(i)];
        apuntes.push_back(ApuntaConIvaNuevo(edicion, ivaIncluido, s.tipo) ? s.bruto : s.neto);
        filas.push_back(s);
    }
    // Several slots of a document of nothing: there is nothing to share them by.
    const Importe total = edicion ? t.total - panel.tips : t.total;
    if (filas.size() > 1 && total.isZero())
        return Result<std::vector<ValoresFila>>::failure(
            QStringLiteral("No se puede repartir el pago 1 del documento entre sus totales: el "
                           "total es cero."));
    const std::vector<data::PartesDeApunte> partes
        = data::RepartoApuntes(apuntes, { t.comida, t.bebida, t.otros });
    for (size_t i = 0; i < filas.size(); ++i) {
        filas[i].comida = partes[i][0];
        filas[i].bebida = partes[i][1];
        filas[i].otros = partes[i][2];
    }
    return filas;
}

namespace {

// The new document's postings, slot by slot, inside the modification's transaction.
struct ApuntesNuevo
{
    Db &db;
    const PeticionAnulacion &p;
    data::ClaveDocumento clave; // the new document
    bool albaran = false;
    PrimeraLineaReversion primera;
    bool ivaIncluido = false; // the department posts with VAT
    EntregasReversion entregas;
    AvisoCobro aviso;
    terminal::RutasHotel &rutas; // the modification's, which its methods' diversions set

    Status falla(const ResultadoApunte &res, const QString &titulo)
    {
        aviso.previoMensaje = res.avisoEnlace;
        aviso.previoTitulo = res.tituloEnlace;
        aviso.mensaje = hotel::kAvisoApunteFront;
        aviso.titulo = titulo;
        return Status::failure(hotel::kAvisoApunteFront);
    }

    Status apunta(const CargoFront &c, int fila, const QString &titulo,
        const std::function<ResultadoApunte()> &envia)
    {
        auto res = ApunteConRegistro(db, entregas, c, MesaModificacion(p.clave), fila, envia);
        if (!res.ok())
            return Status::failureOf(res);
        return res->ok() ? Status() : falla(*res, titulo);
    }

    RegistroAlmacen registro(const ValoresFila &f, int formaPago, const QString &iva) const
    {
        RegistroAlmacen r;
        r.dpto = primera.departamento;
        r.turno = primera.turno;
        r.ticket = clave.numero();
        r.habitacion = f.habitacion;
        r.nombre = f.nombre;
        r.comensales = primera.comensales;
        r.importe = f.neto;
        r.tips = f.tips;
        r.comida = f.comida;
        r.bebida = f.bebida;
        r.otros = f.otros;
        r.camarero = primera.camarero;
        r.formaPago = formaPago;
        r.textoIva = iva;
        return r;
    }

    // The new document's own department's rate, whatever department the sales screen shows.
    Result<QString> textoIva() const
    {
        return TextoIvaDocumento(p.clave.departamento, RellenoIva::Tips);
    }

    // A stock record of the edit: its failure fails the slot, and one that reached the hotel
    // before a roll-back is logged like a posting.
    Status almacen(hotel::ResultadoApunte (*escribe)(Db &, const RegistroAlmacen &),
        const RegistroAlmacen &r, int fila)
    {
        auto res
            = ApunteAlmacenConRegistro(db, entregas, MesaModificacion(p.clave), escribe, r, fila);
        if (!res.ok())
            return Status::failureOf(res);
        return res->ok() ? Status() : falla(*res, hotel::kTituloApunteFront);
    }

    Status fila(ValoresFila f, const AjustesReversion &a)
    {
        const int dpto = p.clave.departamento;
        const bool edicion = p.desdeEdicion;
        const data::FilaCobro &caja = p.panel.filas[size_t(f.fila)];
        f.formaPago = caja.codigo.trimmed().toInt();
        hotel::TomaDesvioFormaPago(rutas, dpto, f.formaPago);
        auto k = data::TipoFormaPago(f.formaPago, dpto);
        if (!k.ok())
            return Status::failureOf(k);
        CargoFront c;
        c.dpto = primera.departamento;
        c.turno = primera.turno;
        c.documento = clave.numero();
        c.comensales = primera.comensales;
        // The edit posts with VAT where the department posts so; the hidden key always without.
        c.ivaIncluido = ApuntaConIvaNuevo(edicion, ivaIncluido, *k);
        c.importe = c.ivaIncluido ? f.bruto : f.neto;
        c.tips = f.tips;
        c.comida = f.comida;
        c.bebida = f.bebida;
        c.otros = f.otros;
        if (*k == data::Invitacion) {
            c.habitacion = caja.habitacion;
            c.nombre = caja.nombre.left(1);
            c.formaPago = f.formaPago;
            if (const Status st = apunta(c, f.fila, hotel::kTituloApunteInvitacion,
                    [&] { return hotel::CargaInvitacionFront(db, c); });
                !st.ok())
                return st;
            if (auto st = data::MarcaCargoAFront(db, { clave }, data::MarcaCargo::Pon); !st.ok())
                return Status::failureOf(st);
            if (const Status st = data::RegistraApunteCobro(db, clave, f.fila, &c, true); !st.ok())
                return st;
            // Its stock records as the charge's invitation writes them, under its entry.
            f.habitacion = c.habitacion;
            f.nombre = c.nombre;
            return almacenes(f, a);
        }
        if (*k == data::Habitacion) {
            f.habitacion = caja.habitacion;
            f.nombre = caja.nombre;
        } else {
            auto codigo = data::CodigoFrontFormaPago(dpto, f.formaPago);
            if (!codigo.ok())
                return Status::failureOf(codigo);
            f.habitacion = *codigo;
        }
        c.habitacion = f.habitacion;
        c.nombre = f.nombre;
        c.donativo = primera.donativo;
        if (edicion && albaran) {
            c.camarero = primera.camarero;
            c.albaran = clave.albaran;
        }
        auto noActu = data::NoActuFrontFormaPago(f.formaPago, dpto);
        if (!noActu.ok())
            return Status::failureOf(noActu);
        if (*noActu && edicion && !albaran) {
            // A method the hotel is not told of leaves its row in the posting log.
            CargoFront contado = c;
            contado.importe = f.bruto;
            contado.formaPago = f.formaPago;
            if (const Status st
                = hotel::RegistraCargoContado(db, contado, QString(), a.moneda, a.codigoHotel);
                !st.ok())
                return st;
        }
        // What the slot posts is kept with the new document, for its own cancellation.
        if (const Status st
            = data::RegistraApunteCobro(db, clave, f.fila, *noActu ? nullptr : &c, false);
            !st.ok())
            return st;
        if (!*noActu) {
            if (const Status st = apunta(
                    c, f.fila, hotel::kTituloApunteFront, [&] { return hotel::CargaFront(db, c); });
                !st.ok())
                return st;
            if (edicion && c.ivaIncluido && !albaran)
                EscribeLogTicket(QStringLiteral("Cargo postivo a PMS OK"));
            // Posted here, by the edit or the hidden key: the Z does not post it again.
            if (auto st = data::MarcaCargoAFront(db, { clave }, data::MarcaCargo::Pon); !st.ok())
                return Status::failureOf(st);
            if (!albaran && a.compruebaCargos) {
                auto hay = hotel::CompruebaCargoDBF(db, f.habitacion,
                    QString::number(primera.departamento), QString::number(clave.numero()));
                if (!hay.ok() || !*hay)
                    return falla(ResultadoApunte::fallido(hay.ok() ? QString() : hay.error()),
                        hotel::kTituloApunteFront);
            }
        }
        return almacenes(f, a);
    }

    Status almacenes(const ValoresFila &f, const AjustesReversion &a)
    {
        const bool edicion = p.desdeEdicion;
        // The stock records as a charge writes them: a ticket's summary for every slot (in the
        // service-charge format, for every slot with an amount), a delivery note's for its first,
        // the lines once; each summary is kept with the document, for its own cancellation to
        // send back.
        if (a.almacen) {
            auto iva = textoIva();
            if (!iva.ok())
                return Status::failureOf(iva);
            const RegistroAlmacen resumen = registro(f, f.formaPago, *iva);
            RegistroAlmacen lineas = registro(f, 0, QString());
            lineas.ticket = clave.nTiquet;
            lineas.albaran = clave.albaran;
            const bool conResumen = albaran ? f.fila == 0 : !a.hestrava || !f.neto.isZero();
            const bool conLineas = f.fila == 0;
            const auto guarda = [&] {
                return data::RegistraResumenCobro(
                    db, clave, f.fila, { resumen.formaPago, resumen.importe, resumen.importeIva });
            };
            if (edicion) {
                if (conResumen) {
                    if (const Status st = almacen(hotel::CargaFrontBCF, resumen, f.fila); !st.ok())
                        return st;
                    if (const Status st = guarda(); !st.ok())
                        return st;
                }
                if (conLineas)
                    if (const Status st = almacen(hotel::CargaFrontBLI, lineas, f.fila); !st.ok())
                        return st;
            } else {
                // The hidden key's stock records go as they can: their answers are not looked at.
                if (conResumen && hotel::CargaFrontBCF(db, resumen).ok())
                    if (const Status st = guarda(); !st.ok())
                        return st;
                if (conLineas)
                    (void)hotel::CargaFrontBLI(db, lineas);
            }
            if (!albaran && f.fila > 0 && a.hestrava && !f.tips.isZero())
                (void)hotel::CargaFrontBCF2(db, resumen);
        } else if (!albaran && a.hestrava && !f.tips.isZero()) {
            auto iva = textoIva();
            if (!iva.ok())
                return Status::failureOf(iva);
            (void)hotel::CargaFrontBCF2(db, registro(f, f.formaPago, *iva));
        }
        return {};
    }
};

} // namespace

namespace {

// The edit's cancelling document, printed as its own cancellation would print it: a delivery
// note's, a credit note's, or an ordinary cancelling ticket's (never a negative ticket).
// `tipoFila0`: the type of the panel's first method (TipoFilaCero).
void imprimeCancelador(const PeticionAnulacion &p, int tipoFila0, ResultadoModificacion &res)
{
    const data::ClaveDocumento &clave = p.clave;
    DocumentoImpresoAnulacion impreso;
    impreso.departamento = clave.departamento;
    impreso.anulado = clave.numero();
    if (clave.nTiquet == 0) {
        impreso.rutina = RutinaAnulacion::Albaran;
        impreso.numero = res.anulacion.albaran;
    } else {
        impreso.rutina = res.anulacion.serie.isEmpty() ? RutinaAnulacion::Tiquet
                                                       : RutinaAnulacion::TiquetAbono;
        impreso.numero = res.anulacion.numero;
    }
    impreso.tipoFormaPago = tipoFila0;
    if (const Status st = ImprimeAnulacion(impreso); !st.ok())
        AnotaFalloImpresion(res.avisosImpresion, QStringLiteral("Impresión de la anulación"),
            st.error(), res.anulacion.numero, res.anulacion.albaran);
}

} // namespace

AvisoCobro RehusaSinPasosFiscales(const PasosFiscalesModificacion &fiscales)
{
    const bool enlace = terminal::Param.lActivadoConexionTicketBAI != 0
        || terminal::Param.lActivadoConexionVeriFactu != 0;
    if (!enlace || (fiscales.trasAnulacion && fiscales.trasNuevo && fiscales.pendientes))
        return {};
    return AvisoAnulacion(QStringLiteral("Con TicketBAI o Veri*factu activo el documento solo se "
                                         "puede modificar desde su edición (Aceptar), que firma y "
                                         "registra los dos documentos."),
        QStringLiteral("Modificación no disponible"));
}

ResultadoModificacion ModificaSinFiscal(
    Db &db, const PeticionAnulacion &p, const PasosFiscalesModificacion &fiscales)
{
    ResultadoModificacion res;
    // A modification that does not go through leaves its trace closed.
    auto termina = [&](EstadoAnulacion e, const AvisoCobro &a) {
        res.estado = e;
        res.aviso = a;
        res.anulacion = {};
        res.nuevo = {};
        CierraLogTicket();
        return res;
    };
    if (const AvisoCobro a = RehusaSinPasosFiscales(fiscales); !a.mensaje.isEmpty())
        return termina(EstadoAnulacion::Rehusada, a);
    if (const AvisoCobro a = RehusaSinFiscal(p); !a.mensaje.isEmpty())
        return termina(EstadoAnulacion::Rehusada, a);
    // Money a machine may hold from an operation of this terminal that was not settled, or from
    // a refund or a sale of this document that a stopped terminal left.
    if (auto avisos = ResuelveCobrosCajonDeDocumento(db, MesaReversion(p.clave)); !avisos.ok())
        return termina(
            EstadoAnulacion::Rehusada, AvisoAnulacion(common::TextoFallo(avisos.error())));
    else if (!avisos->isEmpty())
        return termina(EstadoAnulacion::Rehusada,
            AvisoAnulacion(avisos->join(QLatin1Char('\n')), kTituloCobroCajon));
    // A try killed midway may have left the hotel holding the new document's postings too.
    if (const Status st = ConfirmaApuntesDocumento(db, p.clave); !st.ok())
        return termina(EstadoAnulacion::Rehusada,
            AvisoAnulacion(common::TextoFallo(st.error()), hotel::kTituloApunteFront));

    platform::Transaction t(db);
    if (!t.active())
        return termina(EstadoAnulacion::Fallida, avisoDb(db, t.error()));
    EntregasReversion entregasAnulacion;
    std::optional<ApuntesNuevo> apuntes;
    CobroModificacion cobro;
    auto falla = [&](EstadoAnulacion e, const AvisoCobro &a) {
        t.rollback();
        registraEntregas(db, MesaReversion(p.clave), entregasAnulacion, res.anulacion);
        if (apuntes)
            registraEntregas(db, MesaModificacion(p.clave), apuntes->entregas,
                { apuntes->clave.nTiquet, apuntes->clave.albaran, QString() });
        RegistraCobrosDeshechos(db, cobro, p.clave);
        return termina(e, a);
    };
    // A statement that failed: after the roll-back one error row, under the document being
    // modified (the number the user was working on, not the last ticket closed).
    auto fallaDb = [&](const QString &error, std::optional<AvisoCobro> aviso = std::nullopt) {
        const AvisoCobro a = aviso ? *aviso : avisoDb(db, error);
        t.rollback();
        (void)data::registraErrorOperacion(
            db, QStringLiteral("0"), error, p.clave.nTiquet, p.clave.albaran);
        return falla(EstadoAnulacion::Fallida, a);
    };

    const ResultadoAnulacion anulada = AnulacionSinFiscal(db, p, entregasAnulacion);
    res.anulacion = anulada.documento;
    if (!anulada.hecha())
        return anulada.errorDb.isEmpty() ? falla(anulada.estado, anulada.aviso)
                                         : fallaDb(anulada.errorDb, anulada.aviso);
    // Told once the modification stands.
    const AvisoCobro avisoAnulada = anulada.aviso;
    // A fiscal step's refusal undoes the modification with its own notice.
    const auto paso = [&](const auto &gancho, const auto &...args) {
        return gancho ? gancho(db, args...) : AvisoCobro();
    };
    if (const AvisoCobro a = paso(fiscales.trasAnulacion, res.anulacion); !a.mensaje.isEmpty())
        return falla(EstadoAnulacion::Fallida, a);

    const int dpto = p.clave.departamento;
    if (p.desdeEdicion)
        EscribeLogTicket(QStringLiteral("Empiezo Ticket positivo"));
    bool esAlbaran = terminal::lEsAlbaran;
    auto nuevo = ModificaCargo(db, p.clave, p.panel.filas[0].codigo.trimmed().toInt(), esAlbaran);
    if (!nuevo.ok())
        return fallaDb(nuevo.error());
    res.nuevo = *nuevo;
    const data::ClaveDocumento clave { dpto, nuevo->serie, nuevo->esAlbaran ? 0 : nuevo->numero,
        nuevo->esAlbaran ? nuevo->numero : 0 };
    // A divided table's part paid again keeps the base the split gave it, which its copied
    // lines hold: read once for its figures, its postings and its tax record.
    DesgloseCobro panel = p.panel;
    auto parte = data::LeeParteDeLineas(
        db, QStringLiteral("FROM Tira WHERE ") + clave.condicion(), clave.valores());
    if (!parte.ok())
        return fallaDb(parte.error());
    panel.parte = parte->parte;
    if (const Status st = GrabaCobroTiquet(db, clave, panel); !st.ok())
        return fallaDb(st.error());
    if (const AvisoCobro a = paso(fiscales.trasNuevo, clave, panel.parte); !a.mensaje.isEmpty())
        return falla(EstadoAnulacion::Fallida, a);

    auto leido = LeeDocumentoReversion(db, clave, dpto);
    if (!leido.ok())
        return fallaDb(leido.error());
    if (leido->lineas.empty())
        return falla(EstadoAnulacion::Fallida,
            AvisoAnulacion(kAnulacionNoEfectuada + QString::number(p.clave.numero())));
    auto f = data::DevuelveIva(leido->primera.departamento, false);
    if (!f.ok())
        return fallaDb(f.error());
    LineasDocumento lineas(db, clave);
    TotalPagos totales;
    totales.total = p.panel.total;
    // The department's rule, which the edit's postings and every invitation follow.
    auto ivaIncluidoDpto = data::EnviaFrontIvaIncDpto(dpto);
    if (!ivaIncluidoDpto.ok())
        return fallaDb(ivaIncluidoDpto.error());
    const bool ivaIncluido = *ivaIncluidoDpto;
    int tipoFila0 = -1; // the edit's, also for its prints
    if (p.desdeEdicion) {
        auto tipo = TipoFilaCero(p.panel, dpto);
        if (!tipo.ok())
            return fallaDb(tipo.error());
        tipoFila0 = *tipo;
    }
    // The new document's parts as the hotel takes a document's: by the edit with VAT where the
    // department posts so, at cost for an invitation under lInviCoste, else net; by the hidden
    // key without VAT, whatever the department posts.
    ValoresAnulacion v;
    v.factorIva = *f;
    v.ivaIncluido = p.desdeEdicion && ivaIncluido;
    if (const Status st
        = PartesDocumentoHotel(v, p.panel, lineas, tipoFila0, p.desdeEdicion, &*parte);
        !st.ok())
        return fallaDb(st.error());
    totales.comida = v.comida;
    totales.bebida = v.bebida;
    totales.otros = v.otros;

    // The new document's methods divert its postings only.
    terminal::RutasHotelDelCierre rutas;
    apuntes.emplace(ApuntesNuevo {
        db, p, clave, nuevo->esAlbaran, leido->primera, ivaIncluido, {}, {}, rutas.rutas() });
    if (const Status st = data::OlvidaApuntesCobro(db, clave); !st.ok())
        return fallaDb(st.error());
    const AjustesReversion ajustes = AjustesReversion::actuales();
    std::array<int, data::kFilasCobro> tipos {};
    for (int i = 0; i < data::kFilasCobro && !p.panel.filas[size_t(i)].valor().isZero(); ++i) {
        auto k = data::TipoFormaPago(p.panel.filas[size_t(i)].codigo.trimmed().toInt(), dpto);
        if (!k.ok())
            return fallaDb(k.error());
        tipos[size_t(i)] = *k;
    }
    auto valoresFilas = ValoresFilasNuevo(*f, panel, totales, tipos, p.desdeEdicion, ivaIncluido);
    if (!valoresFilas.ok())
        return falla(
            EstadoAnulacion::Fallida, AvisoAnulacion(common::TextoFallo(valoresFilas.error())));
    for (const ValoresFila &valores : *valoresFilas) {
        if (const Status st = apuntes->fila(valores, ajustes); !st.ok())
            return apuntes->aviso.mensaje.isEmpty()
                ? fallaDb(st.error())
                : falla(EstadoAnulacion::Fallida, apuntes->aviso);
    }

    // The log row carries the old ticket's number, or the old delivery note's when a ticket
    // replaces a delivery note.
    int viejo = p.clave.nTiquet;
    if (!nuevo->esAlbaran && !terminal::encendido(terminal::Param.lQuensa) && viejo == 0)
        viejo = p.clave.albaran;
    // With no waiter on the sales screen the row names the one who authorised the change.
    const int camareroLog = p.camarero != 0 ? p.camarero : terminal::nCamareroAutoriza;
    if (const Status st = data::RegistraOperacion(db, camareroLog, p.dptoTerminal,
            QStringLiteral("MODIFICACION TICKET"), p.mesaVentas.trimmed(), 0, 0, 0, viejo,
            QString());
        !st.ok())
        return fallaDb(st.error());
    if (const AvisoCobro a = paso(fiscales.pendientes, res.anulacion, clave, panel.parte);
        !a.mensaje.isEmpty())
        return falla(EstadoAnulacion::Fallida, a);

    // The cash machines last: a machine that does not pay undoes everything above. They are
    // told the till and its operator, whatever department the document is of.
    PeticionCajon venta;
    venta.ticket = clave.nTiquet;
    venta.albaran = clave.albaran;
    venta.departamento = dpto;
    venta.caja = p.dptoTerminal;
    venta.camarero = p.camarero;
    venta.mesa = p.mesaVentas.trimmed();
    venta.documento = MesaReversion(p.clave);
    venta.modificado = p.clave.numero();
    cobro = CobraModificacion(db, CajonesModificacion(), p.panel, venta, p.panelCajon);
    if (!cobro.pagado)
        return falla(EstadoAnulacion::Fallida, cobro.aviso);
    if (p.desdeEdicion)
        EscribeLogTicket(QStringLiteral("Fin modificación Ticket"));
    if (const Status st = t.commit(); !st.ok())
        return fallaDb(st.error());
    TerminaCobrosCajon(db, cobro.notas);
    TerminaEntregasReversion(db, entregasAnulacion);
    if (apuntes)
        TerminaEntregasReversion(db, apuntes->entregas);
    terminal::lEsAlbaran = esAlbaran;
    res.estado = EstadoAnulacion::Hecha;
    res.aviso = avisoAnulada;
    if (fiscales.envios)
        fiscales.envios(db, res.anulacion, clave);

    // The prints run after the commit: a printer's failure is told, the modification stands.
    // The edit's modification gives the cancelling document its paper first.
    if (p.desdeEdicion)
        imprimeCancelador(p, tipoFila0, res);
    // A delivery note names the old ticket, or the old delivery note when it replaces one.
    DocumentoImpresoAnulacion impreso;
    if (p.desdeEdicion) {
        impreso.rutina
            = nuevo->esAlbaran ? RutinaAnulacion::EdicionAlbaran : RutinaAnulacion::EdicionTiquet;
        impreso.tipoFormaPago = tipoFila0;
    } else {
        impreso.rutina
            = nuevo->esAlbaran ? RutinaAnulacion::ModificaAlbaran : RutinaAnulacion::ModificaTiquet;
    }
    impreso.departamento = dpto;
    impreso.numero = nuevo->numero;
    impreso.anulado = nuevo->esAlbaran && p.clave.nTiquet == 0 ? p.clave.albaran : viejo;
    if (const Status st = ImprimeAnulacion(impreso); !st.ok())
        AnotaFalloImpresion(res.avisosImpresion, QStringLiteral("Impresión de la modificación"),
            st.error(), clave.nTiquet, clave.albaran);
    // The edit's trace ends with its commit told.
    if (p.desdeEdicion) {
        EscribeLogTicket(QStringLiteral("COMMIT ok "));
        CierraLogTicket();
    }
    return res;
}

} // namespace kuz::charging
