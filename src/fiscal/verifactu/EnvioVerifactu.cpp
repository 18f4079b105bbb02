#include "fiscal/verifactu/EnvioVerifactu.h"

#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "fiscal/verifactu/ApiVerifactu.h"
#include "fiscal/verifactu/TurnoVerifactu.h"
#include "platform/core/Clock.h"
#include "platform/db/RelaxedTransaction.h"
#include "platform/text/Json.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

#include <functional>
#include <optional>
#include <set>
#include <utility>

namespace kuz::fiscal::verifactu {

using platform::Db;
using platform::Importe;
using platform::Result;
using platform::Status;

namespace {

QString ajuste(const QString &valor, const char *porDefecto)
{
    const QString v = valor.trimmed();
    return v.isEmpty() || v == u"0" ? QLatin1String(porDefecto) : v;
}

QString fechaIso(QDate d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

void aviso(std::vector<AvisoVerifactu> &avisos, const char *mensaje, const char *titulo = "",
    bool error = true)
{
    avisos.push_back({ QString::fromUtf8(mensaje), QString::fromUtf8(titulo), error });
}

QString numeroFactura(const QString &serie, int numero)
{
    return serie + QString::number(numero);
}

DocumentoEnvio documentoDe(const DatosEnvioVerifactu &d)
{
    return { d.serie, d.numero, d.fecha, {}, {} };
}

// A read made while the token request is on its way (durante() is its `mientras`), or at the
// first valor() when nothing was sent.
template <typename T> class LecturaDurante
{
public:
    explicit LecturaDurante(std::function<Result<T>()> lee)
        : m_lee(std::move(lee))
    { }
    std::function<void()> durante()
    {
        return [this] { m_valor.emplace(m_lee()); };
    }
    // Made during the request and failed.
    bool fallida() const { return m_valor && !m_valor->ok(); }
    const Result<T> &valor()
    {
        if (!m_valor)
            m_valor.emplace(m_lee());
        return *m_valor;
    }

private:
    std::function<Result<T>()> m_lee;
    std::optional<Result<T>> m_valor;
};

// The record back in the queue with the prepared figures and address (a failed send).
Result<QString> aLaCola(Db &db, const DatosEnvioVerifactu &d)
{
    return GrabaEnvioVerifactu(db, terminal::Param.lVeriFactu_ProjectHash,
        terminal::Param.lVerifactu_PropertyHash, {}, d.departamento, d.invoiceId, d.urlValidacion,
        d.cifras.taxRate, d.cifras.taxBase, d.cifras.taxAmount, true, {}, {}, {}, documentoDe(d));
}

QString estadoEnvio(const QString &normalizada)
{
    return platform::LeeJSON(normalizada)["EstadoEnvio"].toString();
}

// What became of a record sent: the agency took it; the agency answered and refused it, a
// verdict it keeps; or no answer came (no connection, no token, a step before the entry failed,
// a reply with no state), so that it may yet be taken and the records behind it wait for it.
enum class Veredicto { Aceptado, Rechazado, SinRespuesta };

Veredicto veredicto(const QString &normalizada)
{
    const QString estado = estadoEnvio(normalizada);
    if (estado == QLatin1String(kCorrecto))
        return Veredicto::Aceptado;
    return estado.isEmpty() ? Veredicto::SinRespuesta : Veredicto::Rechazado;
}

// The refusal noted on its record, which stays queued as it was.
Result<Veredicto> rechazado(Db &db, int departamento, const QString &factura)
{
    if (const Status st = MarcaEnvioRechazado(db, departamento, factura); !st.ok())
        return Result<Veredicto>::failureOf(st);
    return Veredicto::Rechazado;
}

Result<bool> aceptado(const Result<Veredicto> &v)
{
    if (!v.ok())
        return Result<bool>::failureOf(v);
    return *v == Veredicto::Aceptado;
}

// The series and number, and the date, of the ticket filed as `factura`: from its record, else
// from its lines (today when neither holds them).
struct FacturaEmitida
{
    int numero = 0;
    QDate fecha;
};
Result<FacturaEmitida> facturaEmitida(Db &db, int departamento, const QString &factura)
{
    FacturaEmitida e;
    auto r = LeeRegistroEnvio(db, departamento, factura);
    if (!r.ok())
        return Result<FacturaEmitida>::failureOf(r);
    if (*r) {
        e.numero = (*r)->documento.numero;
        e.fecha = (*r)->documento.fecha;
    }
    for (const char *tabla : { "Tira", "TiraZ" }) {
        if (e.numero != 0 && e.fecha.isValid())
            break;
        // The table's name comes from this fixed pair, never from data.
        auto f = db.first(QStringLiteral("SELECT MIN(N_Tiquet), MIN(Fecha) FROM ")
                + QLatin1String(tabla)
                + QStringLiteral(" WHERE Departamento = ? AND N_Tiquet > 0 AND "
                                 "COALESCE(SerieTicket, '') || CAST(N_Tiquet AS VARCHAR(20)) = ?"),
            { departamento, factura });
        if (!f.ok())
            return Result<FacturaEmitida>::failureOf(f);
        if (*f && !(*f)->value(0).isNull()) {
            if (e.numero == 0)
                e.numero = (*f)->value(0).toInt();
            if (!e.fecha.isValid())
                e.fecha = Db::toDate((*f)->value(1));
        }
    }
    if (!e.fecha.isValid())
        e.fecha = platform::Clock::now().date();
    return e;
}

// One cancellation's record, as written and as sent.
struct Anulacion
{
    QString factura;
    DocumentoEnvio documento;
    double tasa = 0;
    QString cuerpo;
};

QString facturaAnulacion(const QString &serieAbono, int numeroAbono, bool modificacion)
{
    return serieAbono + (modificacion ? QStringLiteral("-") : QString())
        + QString::number(numeroAbono);
}

QString cuerpoAnulacion(const DocumentoEnvio &d)
{
    return BuildCancellationJson(terminal::Param.lVeriFactu_ProjectHash,
        terminal::Param.lVerifactu_PropertyHash, d.facturaAnulada, fechaIso(d.fechaAnulada),
        terminal::Param.lVerifactuMode);
}

Result<QString> grabaAnulacion(
    Db &db, int departamento, const Anulacion &a, const QString &respuesta)
{
    return GrabaEnvioVerifactu(db, terminal::Param.lVeriFactu_ProjectHash,
        terminal::Param.lVerifactu_PropertyHash, respuesta, departamento, a.factura, {}, a.tasa, 0,
        0, true, a.cuerpo, {}, {}, a.documento);
}

// A new cancellation's record, Pending, under the date of the ticket it cancels.
Result<Anulacion> anulacionPendiente(Db &db, int departamento, const QString &invoiceIdAnulada,
    const QString &serieAbono, int numeroAbono, double factorIva, bool modificacion)
{
    auto emitida = facturaEmitida(db, departamento, invoiceIdAnulada);
    if (!emitida.ok())
        return Result<Anulacion>::failureOf(emitida);
    Anulacion a;
    a.factura = facturaAnulacion(serieAbono, numeroAbono, modificacion);
    a.documento = { serieAbono, numeroAbono, platform::Clock::now().date(), invoiceIdAnulada,
        emitida->fecha };
    a.tasa = TasaVerifactu(factorIva);
    a.cuerpo = cuerpoAnulacion(a.documento);
    if (auto r = grabaAnulacion(db, departamento, a, {}); !r.ok())
        return Result<Anulacion>::failureOf(r);
    return a;
}

// A queued cancellation as its record holds it.
Anulacion anulacionRegistrada(const RegistroEnvio &r)
{
    return { r.factura, r.documento, r.taxRate, cuerpoAnulacion(r.documento) };
}

} // namespace

bool EsElegibleVerifactu(int numero, int tipoPrimerPago)
{
    return terminal::Param.lActivadoConexionVeriFactu != 0 && numero > 0 && tipoPrimerPago != 2
        && tipoPrimerPago != 3;
}

QString BaseValidacion(bool conToken)
{
    if (conToken && terminal::Param.lVerifactuMode == 2)
        return ajuste(terminal::Param.lURL_VerifactuValidateQRTest, kBaseValidacionPruebas);
    return ajuste(terminal::Param.lURL_VerifactuValidateQR, kBaseValidacionProduccion);
}

namespace {

// A send of the ticket (serie, numero) of `departamento`, issued today.
DatosEnvioVerifactu datosEnvio(int departamento, const QString &serie, int numero)
{
    DatosEnvioVerifactu d;
    d.departamento = departamento;
    d.serie = serie;
    d.numero = numero;
    d.invoiceId = numeroFactura(serie, numero);
    d.fecha = platform::Clock::now().date();
    return d;
}

} // namespace

Result<DatosEnvioVerifactu> PreparaEnvioVerifactu(Db &db, int departamento, const QString &serie,
    int numero, Importe total, Importe tips, double factorIva, bool cliente, bool estricto,
    const std::optional<data::ParteCobro> &parte)
{
    using R = Result<DatosEnvioVerifactu>;
    DatosEnvioVerifactu d = datosEnvio(departamento, serie, numero);
    d.preparado = true;
    const QString base = terminal::Param.lURL_Verifactu;
    // The four requests run inside the close's transaction: 20 s in all.
    const PlazoVerifactu plazo(kPlazoPreparacionMs);

    // The chain's state is read while the token is on its way.
    LecturaDurante<bool> hecho([&db] { return IsBlockchainInitDone(db); });
    const QString respuestaToken = GetAuthToken(terminal::Param.lVeriFactu_ClientID,
        terminal::Param.lVeriFactu_ClientSecret, base, hecho.durante());
    if (hecho.fallida())
        return R::failureOf(hecho.valor());
    d.token = TokenDeRespuesta(respuestaToken);
    d.tokenOk = !respuestaToken.isEmpty();
    if (!d.tokenOk && estricto) {
        aviso(d.avisos, kAvisoSinToken);
        d.terminado = true;
        return d;
    }

    d.cifras = CalculaCifras(total, tips, factorIva, parte);
    d.documento = BuildInvoiceJson(terminal::Param.lVeriFactu_ProjectHash,
        terminal::Param.lVerifactu_PropertyHash, d.invoiceId, fechaIso(d.fecha), d.cifras.taxRate,
        d.cifras.taxBase, d.cifras.taxAmount, terminal::Param.lVerifactuMode, cliente);

    if (d.tokenOk) {
        if (!hecho.valor().ok())
            return R::failureOf(hecho.valor());
        if (!*hecho.valor()) {
            const QString r = SendBlockchain(d.token, d.documento, base);
            if (r.isEmpty()) {
                aviso(d.avisos, "Error al registrar en blockchain.");
                if (estricto) {
                    d.terminado = true;
                    return d;
                }
            } else if (!estricto) {
                if (platform::LeeJSON(r)["success"].toBool()) {
                    if (const auto st = MarkBlockchainInitDone(db, r); !st.ok())
                        return R::failureOf(st);
                } else {
                    LogVerifactuError(
                        QLatin1String(kModuloCierre), QStringLiteral("SendBlockchain"), r);
                }
            }
        }
        d.qrOk = !SendQR(d.token, d.documento, base).isEmpty();
        if (!d.qrOk && estricto) {
            aviso(d.avisos, "Error al generar QR. Revise log errores", "", false);
            d.terminado = true;
            return d;
        }
        d.respuestaValidacion = SendValidateQR(d.token, d.documento, base);
        if (!d.respuestaValidacion.isEmpty())
            d.urlValidacion = platform::LeeJSON(d.respuestaValidacion)["urlValidate"].toString();
        else if (estricto) {
            aviso(d.avisos, "Error al validar QR. Revise log errores", "", false);
            d.terminado = true;
            return d;
        }
    }
    // No address from the middleware (no token, no answer, or an empty one): the agency's.
    if (d.urlValidacion.isEmpty())
        d.urlValidacion = UrlValidacionLocal(d.invoiceId, d.cifras.taxBase + d.cifras.taxAmount,
            BaseValidacion(d.tokenOk), terminal::cNIF, d.fecha);
    d.urlOk = true;

    auto grabado = GrabaEnvioVerifactu(db, terminal::Param.lVeriFactu_ProjectHash,
        terminal::Param.lVerifactu_PropertyHash, {}, departamento, d.invoiceId, d.urlValidacion,
        d.cifras.taxRate, d.cifras.taxBase, d.cifras.taxAmount, true, d.documento, {},
        d.respuestaValidacion, documentoDe(d));
    if (!grabado.ok())
        return R::failureOf(grabado);
    return d;
}

namespace {

Result<Veredicto> reenvia(Db &db, const RegistroEnvio &reg, std::vector<AvisoVerifactu> &avisos);

// The chain's records waiting ahead of number `numero` of (departamento, serie): those with a
// lower number not yet accepted nor refused, oldest first. The series' counter hands its numbers
// out in the order their closes commit, so every one of them committed before `numero` did. A
// modification's cancellation of an invoice of the series, not yet accepted, goes before them all:
// the invoice that replaces it waits behind it.
Result<std::vector<RegistroEnvio>> pendientesAnteriores(
    Db &db, int departamento, const QString &serie, int numero)
{
    // A cancelled invoice of the series is its series followed by its number, nothing else: that
    // of a longer series that starts with this one holds only its own.
    const int largo = int(serie.size());
    return LeeRegistrosEnvio(db,
        QStringLiteral(
            "SELECT departamento, Factura FROM VERIFACTU_ENVIOS WHERE departamento = ? AND "
            "COALESCE(EstadoEnvio, '') <> 'Correcto' AND Rechazado = 0 AND ((SerieTicket = ? AND "
            "N_Tiquet < ?) OR (Factura LIKE '%-%' AND ? <> '' AND SUBSTR(FacturaAnulada, 1, ?) = ? "
            "AND LENGTH(FacturaAnulada) > ? AND TRIM(SUBSTR(FacturaAnulada, ?), '0123456789') = "
            "'')) ORDER BY CASE WHEN COALESCE(FacturaAnulada, '') = '' THEN 1 ELSE 0 END, "
            "N_Tiquet, Factura"),
        { departamento, serie, numero, serie, largo, serie, largo, largo + 1 });
}

// The record `factura` (number `numero` of the chain of departamento and serie) sent in the send
// turn, behind the chain's records waiting ahead of it, each sent first as the queue sends it:
// `propio` runs once each of them was answered. No answer, with `propio` not run and the record
// left waiting for the next send, when one of them was not, or the turn could not be had.
Result<Veredicto> enTurno(Db &db, int departamento, const QString &serie, int numero,
    const QString &factura, std::vector<AvisoVerifactu> &avisos,
    const std::function<Result<Veredicto>()> &propio)
{
    auto turno = TurnoVerifactu::toma(db);
    if (!turno.ok()) {
        LogVerifactuError(QLatin1String(kModuloCierre), QStringLiteral("TurnoVerifactu"),
            turno.error().left(200));
        avisos.push_back(
            { QStringLiteral("Otro terminal está enviando a VERI*FACTU: %1 queda en la cola de "
                             "envíos.")
                    .arg(factura),
                QStringLiteral("SE MANDA A LA COLA DE ENVIOS"), true });
        return Veredicto::SinRespuesta;
    }
    auto antes = pendientesAnteriores(db, departamento, serie, numero);
    if (!antes.ok())
        return Result<Veredicto>::failureOf(antes);
    for (const RegistroEnvio &r : *antes) {
        auto enviado = reenvia(db, r, avisos);
        if (!enviado.ok())
            return enviado;
        if (*enviado == Veredicto::SinRespuesta) {
            avisos.push_back({ QStringLiteral("%1 queda en la cola de envíos detrás de %2, que no "
                                              "se ha podido enviar.")
                                   .arg(factura, r.factura),
                QStringLiteral("SE MANDA A LA COLA DE ENVIOS"), true });
            return Veredicto::SinRespuesta;
        }
    }
    return propio();
}

// The record `factura` of `departamento` sent by `envia`, unless it was accepted already: sent by
// another's turn, as a record ahead of its own. Its agency's code then goes to `csv`, if given.
Result<Veredicto> salvoAceptado(Db &db, int departamento, const QString &factura,
    const std::function<Result<Veredicto>()> &envia, QString *csv = nullptr)
{
    auto r = LeeRegistroEnvio(db, departamento, factura);
    if (!r.ok())
        return Result<Veredicto>::failureOf(r);
    if (!*r || (*r)->estadoEnvio != QLatin1String(kCorrecto))
        return envia();
    if (csv)
        *csv = (*r)->csv;
    return Veredicto::Aceptado;
}

Result<Veredicto> enviaFactura(Db &db, DatosEnvioVerifactu &d, const MarcaLineas &marca)
{
    const QString respuesta = SendInvoice(d.token, d.documento, terminal::Param.lURL_Verifactu);
    if (respuesta.isEmpty()) {
        if (!marca.cobro) {
            aviso(d.avisos, "Error al Enviar la Factura. Revise log errores", "", false);
            return Veredicto::SinRespuesta;
        }
        aviso(d.avisos, "Error al Enviar la Factura. CONEXION FALLIDA.",
            "SE MANDA A LA COLA DE ENVIOS");
        auto r = aLaCola(db, d);
        if (!r.ok())
            return Result<Veredicto>::failureOf(r);
        return Veredicto::SinRespuesta;
    }
    const QString normalizada = NormalizeAeatResponse(respuesta, false);
    if (const Veredicto v = veredicto(normalizada); v != Veredicto::Aceptado) {
        LogVerifactuError(QLatin1String(kModuloCierre), QString(), normalizada);
        aviso(d.avisos, "Se ha producido un error al enviar a VERI*FACTU");
        if (v == Veredicto::Rechazado)
            return rechazado(db, d.departamento, d.invoiceId);
        return v;
    }
    // The agency holds the entry: its record and the marks together, written at once and
    // committed without waiting for the disk. A crash that loses them leaves the record Pending,
    // and the queue's resend reads the agency's "Ya existe una entrada" as accepted. Inside a
    // caller's transaction they go in that one.
    auto registro = EscrituraEnvioVerifactu(terminal::Param.lVeriFactu_ProjectHash,
        terminal::Param.lVerifactu_PropertyHash, normalizada, d.departamento, d.invoiceId,
        d.urlValidacion, d.cifras.taxRate, d.cifras.taxBase, d.cifras.taxAmount, false, {},
        marca.cobro ? respuesta : QString(), d.respuestaValidacion, documentoDe(d));
    if (!registro.ok())
        return Result<Veredicto>::failureOf(registro);
    QList<platform::UnsyncedWrite> escrituras { registro->escritura };
    escrituras += EscriturasMarcaLineas(d.departamento, d.serie, d.numero, marca.ticketAbona);
    if (const Status st = platform::writeUnsynced(db, escrituras); !st.ok())
        return Result<Veredicto>::failureOf(st);
    d.csv = registro->csv;
    return Veredicto::Aceptado;
}

} // namespace

namespace {

// The invoice of `d` sent by `envia` in the send turn, behind the records ahead of it, unless it
// was accepted already: whether the agency holds it.
Result<bool> enviaEnTurno(
    Db &db, DatosEnvioVerifactu &d, const std::function<Result<Veredicto>()> &envia)
{
    return aceptado(enTurno(db, d.departamento, d.serie, d.numero, d.invoiceId, d.avisos,
        [&] { return salvoAceptado(db, d.departamento, d.invoiceId, envia, &d.csv); }));
}

} // namespace

Result<bool> EnviaFacturaVerifactu(Db &db, DatosEnvioVerifactu &d, const MarcaLineas &marca)
{
    return enviaEnTurno(db, d, [&] { return enviaFactura(db, d, marca); });
}

Result<bool> EnviaTrasCierre(Db &db, DatosEnvioVerifactu &d)
{
    if (!d.preparado || terminal::Param.lActivadoConexionVeriFactu != 1)
        return false;
    return enviaEnTurno(db, d, [&]() -> Result<Veredicto> {
        if (d.tokenOk && d.qrOk && d.urlOk)
            return enviaFactura(db, d, {});
        aviso(d.avisos, "LA FACTURA NO SE HA PODIDO ENVIAR A LA AEAT.", "ERROR COMUNICACIÓN");
        auto r = aLaCola(db, d);
        if (!r.ok())
            return Result<Veredicto>::failureOf(r);
        return Veredicto::SinRespuesta;
    });
}

Result<std::optional<data::ParteCobro>> ParteDelTicket(
    Db &db, int departamento, const QString &serie, int numero)
{
    return data::LeeParteGuardada(db,
        QStringLiteral("FROM Tira WHERE Departamento = ? AND SerieTicket = ? AND N_Tiquet = ?"),
        { departamento, serie, numero });
}

Result<QString> GrabaRegistroPendienteVerifactu(Db &db, int departamento, const QString &serie,
    int numero, Importe total, Importe tips, double factorIva)
{
    // A divided table's part declares the base it kept, as the queue's catch-up does.
    auto guardada = ParteDelTicket(db, departamento, serie, numero);
    if (!guardada.ok())
        return Result<QString>::failureOf(guardada);
    return GrabaRegistroPendienteVerifactu(
        db, departamento, serie, numero, total, tips, factorIva, *guardada);
}

Result<QString> GrabaRegistroPendienteVerifactu(Db &db, int departamento, const QString &serie,
    int numero, Importe total, Importe tips, double factorIva,
    const std::optional<data::ParteCobro> &parte)
{
    DatosEnvioVerifactu d = datosEnvio(departamento, serie, numero);
    d.cifras = CalculaCifras(total, tips, factorIva, parte);
    return aLaCola(db, d);
}

Result<QString> GrabaAnulacionVerifactu(Db &db, int departamento, const QString &invoiceIdAnulada,
    const QString &serieAbono, int numeroAbono, double factorIva, bool modificacion)
{
    auto a = anulacionPendiente(
        db, departamento, invoiceIdAnulada, serieAbono, numeroAbono, factorIva, modificacion);
    if (!a.ok())
        return Result<QString>::failureOf(a);
    return a->factura;
}

namespace {

// A resend is asked for (the queue, the records' window): it tells a missing token, where the
// cancellation itself goes on silently.
Result<Veredicto> enviaAnulacion(Db &db, int departamento, const QString &invoiceIdAnulada,
    int numeroAnulado, const QString &serieAbono, int numeroAbono, double factorIva,
    bool modificacion, bool reenvio, std::vector<AvisoVerifactu> &avisos)
{
    const QString base = terminal::Param.lURL_Verifactu;
    const QString factura = facturaAnulacion(serieAbono, numeroAbono, modificacion);
    // The record is read while the token is on its way.
    LecturaDurante<std::optional<RegistroEnvio>> leido(
        [&] { return LeeRegistroEnvio(db, departamento, factura); });
    const QString token = TokenDeRespuesta(GetAuthToken(terminal::Param.lVeriFactu_ClientID,
        terminal::Param.lVeriFactu_ClientSecret, base, leido.durante()));
    if (leido.fallida())
        return Result<Veredicto>::failureOf(leido.valor());
    if (token.isEmpty() && modificacion) {
        aviso(avisos, kAvisoSinToken, "", false);
        return Veredicto::SinRespuesta;
    }
    if (!leido.valor().ok())
        return Result<Veredicto>::failureOf(leido.valor());
    const std::optional<RegistroEnvio> &registro = *leido.valor();
    Anulacion a;
    if (registro && !registro->documento.facturaAnulada.isEmpty()
        && registro->documento.fechaAnulada.isValid()) {
        a = anulacionRegistrada(*registro);
    } else {
        auto p = anulacionPendiente(
            db, departamento, invoiceIdAnulada, serieAbono, numeroAbono, factorIva, modificacion);
        if (!p.ok())
            return Result<Veredicto>::failureOf(p);
        a = *p;
    }
    const auto marca = [&](Veredicto v) -> Result<Veredicto> {
        auto marcadas = MarcaLineasVerifactu(
            db, departamento, a.documento.serie, a.documento.numero, numeroAnulado);
        if (!marcadas.ok())
            return Result<Veredicto>::failureOf(marcadas);
        return v;
    };
    // Accepted before (a second call): the agency is not asked to cancel it twice.
    if (registro && registro->estadoEnvio == QLatin1String(kCorrecto))
        return marca(Veredicto::Aceptado);
    // No token: nothing is sent; the record waits in the queue.
    if (token.isEmpty()) {
        if (reenvio)
            aviso(avisos, kAvisoSinToken, kTituloSinConexionAEAT);
        return Veredicto::SinRespuesta;
    }
    const QString respuesta = SendCancellationInvoice(token, a.cuerpo, base);
    const bool exito = !respuesta.isEmpty() && platform::LeeJSON(respuesta)["success"].toBool();
    if (!exito) {
        LogVerifactuError(
            QLatin1String(kModuloCierre), QStringLiteral("SendCancellationInvoice"), respuesta);
        if (modificacion)
            avisos.push_back(
                { QStringLiteral("Error al Cancelar la factura: ") + respuesta, {}, true });
        else
            aviso(avisos, "Error al Cancelar la factura", "ERROR ENVIO");
        // Stays in the queue; the credit note's lines stay unmarked.
        return Veredicto::SinRespuesta;
    }
    const QString normalizada = NormalizeAeatResponse(respuesta, false);
    if (auto r = grabaAnulacion(db, departamento, a, normalizada); !r.ok())
        return Result<Veredicto>::failureOf(r);
    // The credit note's lines are marked whatever the agency's state; a stated refusal holds
    // nothing behind it.
    if (veredicto(normalizada) == Veredicto::Rechazado) {
        if (auto r = rechazado(db, departamento, a.factura); !r.ok())
            return r;
        return marca(Veredicto::Rechazado);
    }
    return marca(Veredicto::Aceptado);
}

} // namespace

Result<bool> AnulaFacturaVerifactu(Db &db, int departamento, const QString &invoiceIdAnulada,
    int numeroAnulado, const QString &serieAbono, int numeroAbono, double factorIva,
    bool modificacion, std::vector<AvisoVerifactu> &avisos)
{
    auto v = enTurno(db, departamento, serieAbono, numeroAbono,
        facturaAnulacion(serieAbono, numeroAbono, modificacion), avisos, [&] {
            return enviaAnulacion(db, departamento, invoiceIdAnulada, numeroAnulado, serieAbono,
                numeroAbono, factorIva, modificacion, false, avisos);
        });
    if (!v.ok())
        return Result<bool>::failureOf(v);
    return *v != Veredicto::SinRespuesta;
}

Result<bool> ReenviaFacturaVerifactu(
    Db &db, const RegistroEnvio &reg, std::vector<AvisoVerifactu> &avisos)
{
    return aceptado(enTurno(
        db, reg.departamento, reg.documento.serie, reg.documento.numero, reg.factura, avisos, [&] {
            const auto envia = [&] { return reenvia(db, reg, avisos); };
            // Another terminal's turn may have sent it since it was read.
            if (!reg.sinRegistro && reg.documento.facturaAnulada.isEmpty())
                return salvoAceptado(db, reg.departamento, reg.factura, envia);
            return envia();
        }));
}

namespace {

// A queued record sent again, the turn held.
Result<Veredicto> reenvia(Db &db, const RegistroEnvio &reg, std::vector<AvisoVerifactu> &avisos)
{
    if (!reg.documento.facturaAnulada.isEmpty()) {
        // A cancellation goes again as one, under the date of the invoice it cancels.
        const bool modificacion = reg.factura.contains(u'-');
        auto emitida = facturaEmitida(db, reg.departamento, reg.documento.facturaAnulada);
        if (!emitida.ok())
            return Result<Veredicto>::failureOf(emitida);
        const int anulado = emitida->numero;
        auto f = data::DevuelveIva(reg.departamento, false);
        return enviaAnulacion(db, reg.departamento, reg.documento.facturaAnulada, anulado,
            reg.documento.serie, reg.documento.numero, f.ok() ? *f : 0, modificacion, true, avisos);
    }
    const QString base = terminal::Param.lURL_Verifactu;
    DatosEnvioVerifactu d;
    d.departamento = reg.departamento;
    d.serie = reg.documento.serie;
    d.numero = reg.documento.numero;
    d.invoiceId = reg.factura;
    d.fecha = reg.documento.fecha.isValid() ? reg.documento.fecha : reg.fechaExpedicion;
    if (!d.fecha.isValid())
        d.fecha = platform::Clock::now().date();
    d.cifras = { reg.taxRate, reg.taxBase, reg.taxAmount };
    LecturaDurante<bool> hecho([&db] { return IsBlockchainInitDone(db); });
    const QString respuestaToken = GetAuthToken(terminal::Param.lVeriFactu_ClientID,
        terminal::Param.lVeriFactu_ClientSecret, base, hecho.durante());
    if (hecho.fallida())
        return Result<Veredicto>::failureOf(hecho.valor());
    d.token = TokenDeRespuesta(respuestaToken);
    if (respuestaToken.isEmpty()) {
        aviso(avisos, kAvisoSinToken, kTituloSinConexionAEAT);
        return Veredicto::SinRespuesta;
    }
    d.documento = BuildInvoiceJson(terminal::Param.lVeriFactu_ProjectHash,
        terminal::Param.lVerifactu_PropertyHash, d.invoiceId, fechaIso(d.fecha), d.cifras.taxRate,
        d.cifras.taxBase, d.cifras.taxAmount, terminal::Param.lVerifactuMode, false);
    if (!hecho.valor().ok())
        return Result<Veredicto>::failureOf(hecho.valor());
    if (!*hecho.valor() && SendBlockchain(d.token, d.documento, base).isEmpty()) {
        aviso(avisos, "Error al registrar en blockchain.");
        return Veredicto::SinRespuesta;
    }
    if (SendQR(d.token, d.documento, base).isEmpty()) {
        aviso(avisos, "Error al generar QR. Revise log errores", "", false);
        return Veredicto::SinRespuesta;
    }
    d.respuestaValidacion = SendValidateQR(d.token, d.documento, base);
    if (d.respuestaValidacion.isEmpty()) {
        aviso(avisos, "Error al validar QR. Revise log errores", "", false);
        return Veredicto::SinRespuesta;
    }
    d.urlValidacion = platform::LeeJSON(d.respuestaValidacion)["urlValidate"].toString();
    if (d.urlValidacion.isEmpty())
        d.urlValidacion = UrlValidacionLocal(d.invoiceId, d.cifras.taxBase + d.cifras.taxAmount,
            BaseValidacion(true), terminal::cNIF, d.fecha);
    const QString respuesta = SendInvoice(d.token, d.documento, base);
    if (respuesta.isEmpty()) {
        aviso(avisos, "Error al Enviar la Factura. Revise log errores", "", false);
        return Veredicto::SinRespuesta;
    }
    const QString normalizada = NormalizeAeatResponse(respuesta, false);
    const Veredicto v = veredicto(normalizada);
    if (v == Veredicto::Aceptado) {
        auto r = GrabaEnvioVerifactu(db, terminal::Param.lVeriFactu_ProjectHash,
            terminal::Param.lVerifactu_PropertyHash, normalizada, d.departamento, d.invoiceId,
            d.urlValidacion, d.cifras.taxRate, d.cifras.taxBase, d.cifras.taxAmount, false,
            d.documento, respuesta, d.respuestaValidacion, documentoDe(d));
        if (!r.ok())
            return Result<Veredicto>::failureOf(r);
    } else if (platform::LeeJSON(respuesta)["errorMessage"].toString().contains(
                   QStringLiteral("Ya existe una entrada"), Qt::CaseInsensitive)
        || platform::LeeJSON(normalizada)["errorMessage"].toString().contains(
            QStringLiteral("Ya existe una entrada"), Qt::CaseInsensitive)) {
        if (reg.sinRegistro)
            if (auto r = aLaCola(db, d); !r.ok())
                return Result<Veredicto>::failureOf(r);
        if (const auto st = MarcaEnvioCorrecto(db, d.departamento, d.invoiceId, d.urlValidacion);
            !st.ok())
            return Result<Veredicto>::failureOf(st);
    } else if (v == Veredicto::Rechazado) {
        return rechazado(db, d.departamento, d.invoiceId);
    } else {
        return Veredicto::SinRespuesta;
    }
    auto marcadas = MarcaLineasVerifactu(db, d.departamento, d.serie, d.numero);
    if (!marcadas.ok())
        return Result<Veredicto>::failureOf(marcadas);
    return Veredicto::Aceptado;
}

} // namespace

Result<std::vector<RegistroEnvio>> ColaVerifactu(Db &db)
{
    using R = Result<std::vector<RegistroEnvio>>;
    auto leidos = LeeRegistrosEnvio(db,
        QStringLiteral("SELECT departamento, Factura FROM VERIFACTU_ENVIOS WHERE "
                       "COALESCE(EstadoEnvio, '') <> 'Correcto' ORDER BY departamento, "
                       "SerieTicket, N_Tiquet, Factura"));
    if (!leidos.ok())
        return leidos;
    std::vector<RegistroEnvio> cola = std::move(leidos.value());
    // Charged tickets that no close registered (a handheld's close of an earlier version ran no
    // fiscal step): those of the department's ticket series, which a close with Verifactu on
    // gives; credit notes and tickets from before Verifactu are not among them.
    auto sin = db.query(
        QStringLiteral("SELECT Departamento, SerieTicket, N_Tiquet, MIN(Fecha), MAX(Fp0), "
                       "MAX(COALESCE(Imp0Iva, 0) + COALESCE(Imp1Iva, 0) + COALESCE(Imp2Iva, 0) + "
                       "COALESCE(Imp3Iva, 0) + COALESCE(Imp4Iva, 0)), MAX(COALESCE(Tips, 0)), ")
        + data::kSumasParte
        + QStringLiteral(
            " FROM Tira t WHERE N_Tiquet > 0 AND COALESCE(Albaran, 0) = 0 AND EnviadoVerifactu = "
            "0 AND COALESCE(TicketAbona, 0) = 0 AND SerieTicket = (SELECT d.SerieFS FROM "
            "Departamentos d WHERE d.IdDepartamento = t.Departamento) AND NOT EXISTS (SELECT 1 "
            "FROM VERIFACTU_ENVIOS e WHERE e.departamento = t.Departamento AND ((e.SerieTicket = "
            "t.SerieTicket AND e.N_Tiquet = t.N_Tiquet) OR e.Factura = t.SerieTicket || "
            "CAST(t.N_Tiquet AS VARCHAR(20)))) GROUP BY Departamento, SerieTicket, N_Tiquet "
            "ORDER BY Departamento, SerieTicket, N_Tiquet"));
    if (!sin.ok())
        return R::failureOf(sin);
    for (const QSqlRecord &f : *sin) {
        const int dpto = f.value(0).toInt();
        auto tipo = data::TipoFormaPago(f.value(4).toInt(), dpto);
        if (!tipo.ok())
            return R::failureOf(tipo);
        if (!EsElegibleVerifactu(f.value(2).toInt(), *tipo))
            continue;
        auto iva = data::DevuelveIva(dpto, false);
        auto total = Importe::fromVariant(f.value(5));
        auto tips = Importe::fromVariant(f.value(6));
        if (!iva.ok() || !total.ok() || !tips.ok())
            return R::failure(QStringLiteral("No se pueden leer las cifras del ticket %1")
                                  .arg(f.value(2).toInt()));
        RegistroEnvio r;
        r.sinRegistro = true;
        r.departamento = dpto;
        r.documento.serie = f.value(1).toString();
        r.documento.numero = f.value(2).toInt();
        r.documento.fecha = Db::toDate(f.value(3));
        r.fechaExpedicion = r.documento.fecha;
        r.factura = numeroFactura(r.documento.serie, r.documento.numero);
        // A divided table's part declares the base it kept.
        std::optional<data::ParteCobro> parte;
        if (const Status st
            = data::SumaParteGuardada(parte, f.value(7), f.value(8), f.value(9), f.value(10));
            !st.ok())
            return R::failureOf(st);
        const CifrasVerifactu c = CalculaCifras(*total, *tips, *iva, parte);
        r.taxRate = c.taxRate;
        r.taxBase = c.taxBase;
        r.taxAmount = c.taxAmount;
        r.estadoEnvio = QLatin1String(kPendiente);
        cola.push_back(r);
    }
    return cola;
}

// A handheld's close of an earlier version copied no series into Tira: its tickets since
// Verifactu was set up take the department's ticket series, which a close gives them, before
// they are sent. A negative ticket has no series either, but is no sale: its cancellation's
// record names it.
Status seriesDelTerminal(Db &db)
{
    auto inicio
        = db.scalar(QStringLiteral("SELECT InitDate FROM VerifactuInit ORDER BY ID LIMIT 1"));
    if (!inicio.ok())
        return Status::failureOf(inicio);
    QDate desde = inicio->isValid() && !inicio->isNull() ? Db::toDate(*inicio) : QDate();
    if (!desde.isValid())
        desde = platform::Clock::now().date();
    auto r = db.exec(
        QStringLiteral("UPDATE Tira SET SerieTicket = (SELECT d.SerieFS FROM Departamentos d WHERE "
                       "d.IdDepartamento = Tira.Departamento) WHERE COALESCE(SerieTicket, '') = '' "
                       "AND N_Tiquet > "
                       "0 AND COALESCE(Albaran, 0) = 0 AND EnviadoVerifactu = 0 AND "
                       "COALESCE(TicketAbona, 0) = 0 "
                       "AND Fecha >= ? AND NOT EXISTS (SELECT 1 FROM VERIFACTU_ENVIOS e WHERE "
                       "e.departamento = Tira.Departamento AND COALESCE(e.SerieTicket, '') = '' "
                       "AND e.N_Tiquet = Tira.N_Tiquet AND COALESCE(e.FacturaAnulada, '') <> '')"),
        { desde });
    return r.ok() ? Status() : Status::failureOf(r);
}

Result<int> ReenviaColaVerifactu(Db &db, std::vector<AvisoVerifactu> &avisos)
{
    if (const Status st = seriesDelTerminal(db); !st.ok())
        return Result<int>::failureOf(st);
    auto turno = TurnoVerifactu::toma(db);
    if (!turno.ok()) {
        avisos.push_back({ QStringLiteral("Otro terminal está enviando a VERI*FACTU: la cola de "
                                          "envíos queda para más tarde."),
            QStringLiteral("VERI*FACTU"), true });
        return 0;
    }
    auto cola = ColaVerifactu(db);
    if (!cola.ok())
        return Result<int>::failureOf(cola);
    int aceptados = 0;
    // A chain whose record got no answer sends nothing more behind it; a refused one holds
    // nothing.
    std::set<std::pair<int, QString>> detenidas;
    for (const RegistroEnvio &r : *cola) {
        const std::pair<int, QString> cadena { r.departamento, r.documento.serie };
        if (detenidas.count(cadena))
            continue;
        if (r.sinRegistro) {
            // Its record first, so that a failed send leaves it queued like any other.
            DatosEnvioVerifactu d;
            d.departamento = r.departamento;
            d.serie = r.documento.serie;
            d.numero = r.documento.numero;
            d.fecha = r.documento.fecha;
            d.invoiceId = r.factura;
            d.cifras = { r.taxRate, r.taxBase, r.taxAmount };
            d.urlValidacion = UrlValidacionLocal(d.invoiceId, r.taxBase + r.taxAmount,
                BaseValidacion(false), terminal::cNIF, d.fecha);
            if (auto g = aLaCola(db, d); !g.ok())
                return Result<int>::failureOf(g);
        }
        auto enviado = reenvia(db, r, avisos);
        if (!enviado.ok())
            return Result<int>::failureOf(enviado);
        if (*enviado == Veredicto::Aceptado)
            ++aceptados;
        else if (*enviado == Veredicto::SinRespuesta)
            detenidas.insert(cadena);
    }
    return aceptados;
}

Result<bool> PuedeAnularseVerifactu(Db &db, int departamento, const QString &serie, int numero)
{
    if (terminal::Param.lActivadoConexionVeriFactu == 0)
        return true;
    auto marcado = db.scalar(QStringLiteral("SELECT MIN(EnviadoVerifactu) FROM Tira WHERE "
                                            "Departamento = ? AND N_Tiquet = ? AND "
                                            "COALESCE(SerieTicket, '') = ?"),
        { departamento, numero, serie });
    if (!marcado.ok())
        return Result<bool>::failureOf(marcado);
    if (marcado->isValid() && !marcado->isNull() && marcado->toInt() == 1)
        return true;
    // Never registered because never eligible: no record at all.
    auto registro = LeeRegistroEnvio(db, departamento, numeroFactura(serie, numero));
    if (!registro.ok())
        return Result<bool>::failureOf(registro);
    return !registro->has_value();
}

} // namespace kuz::fiscal::verifactu
