/*
 * Prints a kitchen ticket whose print file already exists, going round until it is sent or given
 * up. Each attempt settles the copy count, sounds the buzzer if asked, brings the queue rows to
 * that count and sends. The buzzer comes before the queue and the send because it may shorten the
 * printer name they use. It is a separate job with its own temporary file, and its failure does
 * not stop the ticket.
 */
#include "printing/cocina/ImprimeCocina.h"

#include "common/Avisos.h"
#include "common/Secuencias.h"
#include "platform/forms/Modal.h"
#include "printing/ColaComandas.h"
#include "printing/ComprobacionImpresora.h"
#include "printing/EnvioImpresora.h"
#include "printing/cocina/AjustesCocina.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QFile>
#include <QMessageBox>
#include <QSqlRecord>

namespace kuz::printing {

namespace {

const QString kDocumento = QStringLiteral("Orbanza");
const QString kReintentar = QStringLiteral("Impresora no preparada desea reintentar...");
const QString kErrorImpresion = QStringLiteral("Error de impresión");
const QString kTituloPitido = QStringLiteral("Pitido de impresora");

// A ticket already queued takes the copies read now: a count changed in the department's
// settings between two attempts counts for the next one.
void ajustaCopiasEnCola(const QString &impresora, const QString &ruta, int copias)
{
    // One printer name can yield several destinations, each with its own copies, so rows are
    // updated per destination. A failed update is logged and does not stop the send.
    for (const DestinoComanda &d : DestinosComanda(impresora, copias)) {
        const auto r = terminal::ConexionBD().exec(
            QStringLiteral("UPDATE ColaComandas SET Copias = ? WHERE IDKuz = ? "
                           "AND Fichero = ? AND Impresora = ? AND Copias <> ?"),
            { d.copias, terminal::cIDKuz, ruta, d.impresora, d.copias });
        if (!r.ok())
            qWarning("Cola de comandas: %s", qPrintable(r.error()));
    }
}

// The buzzer's one-line print file: the bytes between double quotes.
QString ficheroPitido(const QByteArray &secuencia)
{
    const QString ruta = DevuelveFicheroTemporal();
    if (ruta.isEmpty())
        return {};
    QFile f(ruta);
    // The expected length is the sequence plus two quotes, CR and LF: a 3-byte sequence must write
    // 7 bytes. A short write removes the partial file, and the empty path tells the caller.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write('"' + secuencia + "\"\r\n") != secuencia.size() + 4) {
        f.close();
        QFile::remove(ruta);
        return {};
    }
    return ruta;
}

} // namespace

bool EnviaPitidoImpresora(QString &impresora)
{
    const auto fila = terminal::ConexionBD().first(
        QStringLiteral("SELECT SecPitido FROM Configuracion ORDER BY ID LIMIT 1"));
    if (!fila.ok()) {
        common::MuestraAviso(fila.error(), kTituloPitido, QString());
        return false;
    }
    QString secuencia = fila->has_value() ? (*fila)->value(0).toString() : QString();
    if (secuencia.trimmed().isEmpty() || impresora.isEmpty()) {
        common::MuestraAviso(
            QStringLiteral("No se ha podido enviar el pitido: falta la secuencia o la impresora"),
            kTituloPitido, QString());
        return false;
    }
    // Cut before `destino` is copied, so every buzzer attempt uses the short name, and so does the
    // ticket the caller sends next.
    if (terminal::activo(terminal::Param.lMulbre) && impresora.contains(u';'))
        impresora = DispositivoImpresora(impresora);
    const auto bytes = common::DecodificaSecuencia(secuencia);
    if (!bytes.ok()) {
        common::MuestraAviso(
            QStringLiteral("La secuencia del pitido no es válida: ") + bytes.error(), kTituloPitido,
            QString());
        return false;
    }
    const QString destino = impresora;
    // The sender deletes the file as it reads it, so each attempt writes its own.
    return printing::ReintentaImpresion(
        [&] {
            const QString ruta = ficheroPitido(*bytes);
            if (ruta.isEmpty()) {
                platform::Modal::msgBox(
                    QStringLiteral("No se puede crear el fichero de impresión del pitido"),
                    kTituloPitido, QMessageBox::Critical);
                return false;
            }
            const bool ok = EnviaFicheroEscrito(destino, kDocumento, ruta);
            QFile::remove(ruta);
            return ok;
        },
        kErrorImpresion);
}

bool EnviaComandaConReintento(int idDepartamento, const CopiasComanda &copias, QString &impresora,
    const QString &ruta, bool pitido, SiNoHayImpresora siVacia)
{
    for (bool primera = true;; primera = false) {
        int c = 1;
        // With `leidas` = 2 and no fixed count, the first pass sends 2 copies without reading the
        // settings; after a refusal `primera` is false and the count is read again.
        const bool yaEnCola = primera && copias.leidas && !copias.fijas;
        if (copias.fijas) {
            c = *copias.fijas;
        } else if (yaEnCola) {
            c = *copias.leidas;
        } else {
            const auto leidas = DevuelveCopiasCocina(idDepartamento, copias.impresoraCocina);
            if (!leidas.ok()) {
                platform::Modal::msgBox(
                    QStringLiteral("No se pudieron leer las copias de cocina: ") + leidas.error(),
                    kErrorImpresion, QMessageBox::Critical);
                return false;
            }
            c = *leidas;
        }
        if (c <= 0)
            c = 1;
        if (pitido)
            EnviaPitidoImpresora(impresora);
        // Under Avisa the answer to the box is not used: the ticket is given up without a retry.
        if (impresora.isEmpty() && siVacia != SiNoHayImpresora::Envia) {
            if (siVacia == SiNoHayImpresora::Avisa)
                platform::Modal::msgBox(kReintentar, kErrorImpresion, QMessageBox::Question);
            return false;
        }
        // Rows the caller queued with this same count need no update. Otherwise, fixed counts
        // included, they are corrected before the send reads them.
        if (!yaEnCola)
            ajustaCopiasEnCola(impresora, ruta, c);
        if (EnviaComandaImpresora(impresora, kDocumento, ruta, c,
                yaEnCola ? copias.encoladas : std::vector<ComandaEnCola>()))
            return true;
        // Only the answer -1 goes round again.
        if (common::PreguntaMensaje(kReintentar, 32, kErrorImpresion) != -1)
            return false;
    }
}

bool ImprimeComanda(int idDepartamento, QString &impresora, const QString &ruta)
{
    // With neither a fixed nor an already read count, even the first attempt reads the settings
    // and updates the queue.
    return EnviaComandaConReintento(idDepartamento, CopiasComanda { 0, std::nullopt }, impresora,
        ruta, false, SiNoHayImpresora::Avisa);
}

} // namespace kuz::printing
