/*
 * Carries a sale or refund to the machine by writing a one-line JSON file and then polling on a
 * timer for the answer file beside it. The request is written and copied before polling starts,
 * and the folder's earlier answers for the same ticket are removed before that, since a leftover
 * one would be taken for the new reply. Sales and refunds read their answers by different rules,
 * but both end through the base class's single result. The timeout and the cancel stop the polling
 * themselves, because they arrive from outside it.
 */
#include "charging/CajonCashlogy.h"

#include "platform/core/Paths.h"
#include "platform/text/Json.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kuz::charging {

using platform::Paths;
using platform::ValorJSON;

// Scales the caller's amount to cents in place, rounds it to a whole number and divides by the
// fixed-point scale: 12.34 becomes 1234.00 and is written as 1234. Fifty cents goes out as 50,
// without the leading zero that the one-touch text has.
QString GeneraPeticionVentaCashlogy(
    int albaran, int ticket, Importe &importe, int departamento, int camarero)
{
    importe = importe * 100;
    const qint64 centimos = importe.redondea(0).units() / Importe::kEscala;
    return QStringLiteral("{\"VentaRequest\": [ {\"NumeroTicket\": \"%1\",\"ImporteTransaccion\": "
                          "%2,\"CodigoCaja\": \"%3\",\"CodigoUsuario\": \"%4\",\"ModoWork\": 1} ]}")
        .arg(albaran >= 1 ? albaran : ticket)
        .arg(centimos)
        .arg(departamento)
        .arg(camarero);
}

// Takes one number only, so the choice between delivery note and ticket is made by inicia before
// the call. The amount is a copy here and the caller's stays as it was.
QString GeneraPeticionVentaCashlogyEfectivo(
    int ticket, Importe importe, int departamento, int camarero)
{
    return QStringLiteral("{ \"VentaRequest\": [ {\"NumeroTicket\": \"%1\",\"ImporteTransaccion\": "
                          "%2,\"CodigoCaja\": \"%3\",\"CodigoUsuario\": \"%4\",\"ModoWork\": 1}]}")
        .arg(ticket)
        .arg(CentimosCajon(importe))
        .arg(departamento)
        .arg(camarero);
}

// The timer is only connected here; it starts in inicia, once the request is in place.
CajonCashlogy::CajonCashlogy(QString carpetaPeticion, QString carpetaCopia)
    : m_peticion(Paths::map(carpetaPeticion))
    , m_copia(Paths::map(carpetaCopia))
{
    connect(&m_mira, &QTimer::timeout, this, &CajonCashlogy::mira);
}

// The sign is dropped before the conversion, so -12.30 and 12.30 both go out as 1230.
QString GeneraPeticionAbonoCashlogy(
    int albaran, int ticket, int anulado, Importe importe, int departamento, int camarero)
{
    return QStringLiteral("{ \"AbonoRequest\": [ {\"NumeroAbono\": \"%1\","
                          "\"NumeroTicketRelacionado\": \"%2\",\"ImporteTransaccion\": %3,"
                          "\"CodigoCaja\": \"%4\",\"CodigoUsuario\": \"%5\",\"ModoWork\": 1}]}")
        .arg(albaran >= 1 ? albaran : ticket)
        .arg(anulado)
        .arg(CentimosCajon(importe.abs()))
        .arg(departamento)
        .arg(camarero);
}

// The request type picks the file prefix, "A" or "C", so a sale and a refund with the same ticket
// number never read each other's files.
void CajonCashlogy::inicia(const PeticionCajon &p)
{
    tipoPeticion = p.tipo;
    progreso = 0;
    QDir carpeta(m_peticion);
    QString nombre;
    QByteArray linea;
    if (p.tipo == PeticionCajon::Reembolso) {
        // Here and in the sale branch, maximo only sets where the progress bar wraps; the time
        // allowed for the exchange is the limit given to EsperaCajon.
        maximo = 8000;
        // Kept because an accepted refund reports this amount as paid, not the one in the answer.
        m_pedido = p.efectivo.abs().redondea(2);
        m_ilegible.clear();
        const QString base = QStringLiteral("A%1").arg(p.ticket);
        // A sale's files, and other refunds', belong to their own exchanges.
        for (const QString &f : carpeta.entryList({ base + QStringLiteral(".*") }, QDir::Files))
            carpeta.remove(f);
        nombre = base + QStringLiteral(".azk");
        m_base = carpeta.filePath(base);
        linea = GeneraPeticionAbonoCashlogy(
                    p.albaran, p.ticket, p.anulado, p.efectivo, p.codigoCaja(), p.camarero)
                    .toLatin1()
            + "\r\n";
    } else {
        maximo = 5000;
        const QString base = QStringLiteral("C%1").arg(p.ticket);
        // Only this ticket's earlier answers: another terminal's exchange shares the folder.
        for (const QString &f : carpeta.entryList({ base + QStringLiteral(".*") }, QDir::Files))
            carpeta.remove(f);
        nombre = base + QStringLiteral(".azk");
        m_base = carpeta.filePath(base);
        // A copy, because the plain sale text multiplies its argument by 100.
        Importe importe = p.efectivo;
        const QString texto = unToque
            ? GeneraPeticionVentaCashlogyEfectivo(
                p.albaran >= 1 ? p.albaran : p.ticket, p.efectivo, p.codigoCaja(), p.camarero)
            : GeneraPeticionVentaCashlogy(p.albaran, p.ticket, importe, p.codigoCaja(), p.camarero);
        linea = texto.toUtf8() + "\r\n";
    }
    // On failure pide has already ended the exchange, so neither the panel nor the polling may
    // start.
    if (!pide(carpeta.filePath(nombre), linea))
        return;
    panel(QStringLiteral("Conectando con Cajón..."));
    m_mira.start(intervaloMs);
}

// The request written whole, then its copy; a failure ends the exchange refused.
bool CajonCashlogy::pide(const QString &ruta, const QByteArray &linea)
{
    // Ends the exchange and returns false, so that each failing step can leave with a single
    // return. This happens inside inicia, before EsperaCajon has entered its event loop.
    auto falla = [&](const QString &por) {
        FinCajon f;
        const QString texto = tipoPeticion == PeticionCajon::Reembolso
            ? QStringLiteral("No se ha podido pedir el abono al cajón Cashlogy: ")
            : QStringLiteral("No se ha podido pedir el cobro al cajón Cashlogy: ");
        f.aviso = { texto + por, QStringLiteral("Cajón Cashlogy") };
        termina(f);
        return false;
    };
    // QSaveFile writes to a temporary file and gives it the final name on commit, so the connector
    // never finds a half-written request under the .azk name.
    QSaveFile fichero(ruta);
    if (!fichero.open(QIODevice::WriteOnly) || fichero.write(linea) != linea.size()
        || !fichero.commit())
        return falla(fichero.errorString() + QStringLiteral(" (") + ruta + u')');
    const QString copia = QDir(m_copia).filePath(QFileInfo(ruta).fileName());
    // One folder for both: the request is its own copy.
    const bool mismo = QFileInfo(copia) == QFileInfo(ruta);
    // QFile::copy does not overwrite, so an older copy has to go first. With one folder for both,
    // this removal would delete the request just written.
    if (!mismo)
        QFile::remove(copia);
    if (!mismo && !QFile::copy(ruta, copia))
        return falla(QStringLiteral("no se puede copiar la petición en ") + copia);
    return true;
}

std::optional<CajonCashlogy::Respuesta> CajonCashlogy::lee(const QString &ruta) const
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An answer counts only when it has both outer braces and a text "MensajeError"; anything else
    // is treated as absent and looked at again on the next tick.
    const QString texto = QString::fromUtf8(f.readAll()).trimmed();
    if (!texto.startsWith(u'{') || !texto.endsWith(u'}'))
        return std::nullopt; // still being written, or not an answer
    const ValorJSON raiz = platform::LeeJSON(texto);
    const ValorJSON primero = raiz["VentaResponse"].item(1);
    if (!primero.isObject() || !primero["MensajeError"].isText())
        return std::nullopt;
    Respuesta r;
    r.mensaje = primero["MensajeError"].toString();
    r.importe = primero["ImporteTransaccion"].toLongLong();
    r.pagado = primero["ImportePagado"].toLongLong();
    return r;
}

void CajonCashlogy::mira()
{
    // A timeout or a cancel may have ended the exchange already; its files are then left alone.
    if (fin()) {
        m_mira.stop();
        return;
    }
    if (tipoPeticion == PeticionCajon::Reembolso)
        return miraAbono();
    const QString ok = m_base + QStringLiteral(".OK");
    const QString nok = m_base + QStringLiteral(".NOK");
    if (const auto r = lee(ok)) {
        if (r->mensaje == u"RESP:OK") {
            QFile::remove(ok);
            m_mira.stop();
            FinCajon f;
            f.tipo = FinCajon::Pagado;
            termina(f);
            return;
        }
        // Ends with a default result and no notice. The answer file stays until the next request
        // for this ticket clears it.
        if (r->mensaje == u"RESP:NOK") {
            m_mira.stop();
            oculta();
            termina({});
            return;
        }
        // A readable answer with another message ends nothing: the polling goes on until the
        // limit, and .NOK is not looked at meanwhile.
        avanza();
        return;
    } else if (const auto r = lee(nok)) {
        if (r->mensaje == u"RESP:CANCEL") {
            QFile::remove(nok);
            m_mira.stop();
            oculta();
            FinCajon f;
            f.tipo = FinCajon::Cancelado;
            f.aviso = { QStringLiteral("OPERACION CANCELADA"), QStringLiteral("Cajón Cashlogy") };
            termina(f);
            return;
        }
        // This answer also ends as Pagado, and the two amounts tell whether the cash was complete.
        // With 1250 asked and 1000 paid, the message is shown and the result carries 10.00 with
        // dineroMovido set; with equal amounts neither field is touched.
        if (r->mensaje == u"RESP:ERROR") {
            // Stopped before the message, since a box that runs an event loop would let the timer
            // enter this method again.
            m_mira.stop();
            FinCajon f;
            f.tipo = FinCajon::Pagado;
            if (r->importe != r->pagado) {
                muestraMensaje(QStringLiteral("IMPORTE PAGADO INCOMPLETO"),
                    QStringLiteral("Cajón Cashlogy"), QMessageBox::Critical);
                f.dineroMovido = true;
                f.pagado = ImporteDeCentimos(r->pagado);
            }
            QFile::remove(nok);
            oculta();
            termina(f);
            return;
        }
    }
    avanza();
}

void CajonCashlogy::miraAbono()
{
    const QString ok = m_base + QStringLiteral(".OK");
    const QString nok = m_base + QStringLiteral(".NOK");
    const QString nombreOk = QFileInfo(ok).fileName();
    // A missing file and an empty one both leave the text empty, and the check falls through to
    // .NOK.
    const QString texto
        = QFileInfo::exists(ok) ? platform::LeeFicheroTexto(ok).trimmed() : QString();
    const ValorJSON raiz = texto.isEmpty() ? ValorJSON() : platform::LeeJSON(texto);
    // A text that does not read is still being written, most likely: looked at again until the
    // bound.
    if (!texto.isEmpty() && (raiz.isEmpty() || !platform::ErroresJSON().isEmpty()))
        m_ilegible = texto;
    else if (!texto.isEmpty()) {
        const ValorJSON primero = raiz["AbonoResponse"].item(1);
        const QString mensaje = primero["MensajeError"].toString();
        bool hayImporte = false, hayPagado = false;
        const qint64 importe = primero["ImporteTransaccion"].toLongLong(&hayImporte);
        const qint64 pagado = primero["ImportePagado"].toLongLong(&hayPagado);
        FinCajon f;
        // The paid amount is taken over only when it reads as a number, so a missing one is not
        // mistaken for zero.
        if (hayPagado) {
            f.pagado = ImporteDeCentimos(pagado);
            f.dineroMovido = pagado != 0;
        }
        if (primero.isObject() && mensaje == u"RESP:OK") {
            QFile::remove(ok);
            f.tipo = FinCajon::Pagado;
            f.pagado = m_pedido;
            f.dineroMovido = true;
            return terminaAbono(f);
        }
        if (primero.isObject() && mensaje == u"RESP:CANCEL") {
            QFile::remove(ok);
            f.tipo = FinCajon::Cancelado;
            return terminaAbono(f, QStringLiteral("OPERACION CANCELADA"));
        }
        if (primero.isObject() && mensaje == u"RESP:ERROR") {
            QFile::remove(nok);
            // Without a paid amount nobody knows what left the machine. With one, the result is
            // definite: 2000 asked and 1500 paid gives 15.00 moved and the incomplete notice.
            f.dudoso = !hayPagado;
            return terminaAbono(f,
                !hayImporte || !hayPagado || importe != pagado
                    ? QStringLiteral("IMPORTE PAGADO INCOMPLETO")
                    : QString());
        }
        // An unknown message makes the whole answer unreliable, so its paid amount is not counted
        // as moved; RegistraReembolsoDeshecho will log it as "desconocido".
        f.dudoso = true;
        f.dineroMovido = false;
        return terminaAbono(f,
            QStringLiteral("El cajón Cashlogy ha dejado en %1 una respuesta al abono que no se "
                           "conoce: compruebe si ha devuelto el dinero.")
                .arg(nombreOk));
    }
    if (QFileInfo::exists(nok)) {
        FinCajon f;
        f.dudoso = true;
        return terminaAbono(f,
            QStringLiteral("El cajón Cashlogy ha rechazado el abono (%1): compruebe si ha "
                           "devuelto el dinero.")
                .arg(QFileInfo(nok).fileName()));
    }
    avanza();
}

// The common end of refunds. Unless the result is Pagado, the main notice is the general refund
// error, and the specific cause, if there is one, goes into the fields of the preceding message.
void CajonCashlogy::terminaAbono(FinCajon f, const QString &previo)
{
    m_mira.stop();
    oculta();
    if (f.tipo != FinCajon::Pagado) {
        f.aviso.mensaje = kErrorReembolso;
        f.aviso.titulo = QStringLiteral("Cajón Cashlogy");
        if (!previo.isEmpty()) {
            f.aviso.previoMensaje = previo;
            f.aviso.previoTitulo = f.aviso.titulo;
        }
    }
    termina(f);
}

// Called by EsperaCajon's limit. The polling stops first, so a late answer file is no longer read
// or removed.
void CajonCashlogy::agotado(int segundos)
{
    m_mira.stop();
    // A request the connector has not taken yet is withdrawn, so that it starts no sale after
    // the roll-back; one it took may have the cash, which the sale's end says.
    if (tipoPeticion == PeticionCajon::Venta)
        QFile::remove(m_base + QStringLiteral(".azk"));
    // The base class words the notice for sales and for refunds that got no text at all. Only a
    // refund whose answer would not read goes on, to quote its first 80 characters.
    if (tipoPeticion != PeticionCajon::Reembolso || m_ilegible.isEmpty())
        return CajonCobro::agotado(segundos);
    FinCajon f;
    f.dudoso = true;
    terminaAbono(f,
        QStringLiteral("La respuesta del cajón Cashlogy al abono no se puede leer (\"%1\"): "
                       "compruebe si ha devuelto el dinero.")
            .arg(m_ilegible.left(80)));
}

// Reached from the panel's cancel key while the wait is running; ending the exchange here is what
// releases EsperaCajon.
void CajonCashlogy::cancela()
{
    if (tipoPeticion == PeticionCajon::Reembolso) {
        // The connector has no cancel: the machine may still pay out after the roll-back.
        FinCajon f;
        f.tipo = FinCajon::Cancelado;
        // Marks the amount as unknown, so that an undone refund still leaves a record.
        f.dudoso = true;
        return terminaAbono(f,
            QStringLiteral("Abono cancelado sin respuesta del cajón Cashlogy: compruebe si ha "
                           "devuelto el dinero."));
    }
    // The connector has no cancel of its own: the sale ends cancelled here and a late answer
    // finds the close already rolled back.
    m_mira.stop();
    oculta();
    FinCajon f;
    f.tipo = FinCajon::Cancelado;
    termina(f);
}

// The caller owns the machine and must test for null before ReembolsaCajon, which takes a
// reference.
std::unique_ptr<CajonCobro> CajonReembolsoTerminal()
{
    if (terminal::Param.lActivaCajonCashlogy == 0)
        return nullptr;
    return std::make_unique<CajonCashlogy>(
        terminal::cRutaPeticionCashlogy, terminal::cRutaGuardadoCashlogy);
}

} // namespace kuz::charging
