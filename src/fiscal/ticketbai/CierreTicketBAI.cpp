/*
 * Signs ticket documents with the TicketBAI service inside the transaction that closes, cancels or
 * re-signs them, and sends them to the authority after the commit. A PasoTicketBAI carries the
 * state between steps: corrio says that a document was processed, firmado that it has a signature
 * to chain and send. The department's chain head is locked first, then the unsigned queue is read,
 * the document is built and signed, and the head moves only if a signature came back. A close
 * without one still goes through, and its detail row with an empty signature keeps its place in
 * the queue.
 */
#include "fiscal/ticketbai/CierreTicketBAI.h"

#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/tira/LineaTira.h"
#include "fiscal/ticketbai/AnulacionTicketBAI.h"
#include "fiscal/ticketbai/Crc8.h"
#include "platform/core/Clock.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSaveFile>
#include <QSqlRecord>
#include <QTcpSocket>
#include <QThread>
#include <QThreadStorage>

namespace kuz::fiscal::ticketbai {

using data::CierreEnCurso;
using data::RespuestaGancho;
using platform::Clock;

// The first three notices accompany a document that goes on unsigned, through paso.aviso; the
// later texts are errors returned when a re-signing, or a document that must be signed, fails.
const QString kTextoSinConexion = QStringLiteral(
    "  * No hay conexión con Servicio TICKETBAI * .Se manda ticket a la cola de envío.");
const QString kTextoEnCola = QStringLiteral(
    "  * Hay documentos TICKETBAI sin firmar * .Se manda ticket a la cola de envío.");
const QString kTextoOcupado
    = QStringLiteral("  * Servicio TICKETBAI ocupado * .Se manda ticket a la cola de envío.");
const QString kTextoNoSeEncuentra = QStringLiteral("No se encuentra el ticket");
const QString kTextoYaFirmado = QStringLiteral("El ticket ya ha sido firmado.");
const QString kTextoNoHayConexion = QStringLiteral("No hay conexión con Servicio TICKETBAI");
const QString kTextoNoActivado = QStringLiteral("TicketBAI no está activado");

namespace {

// Takes the series and number of the document waiting ahead: "A" and 41 read as "El ticket A-41
// está sin firmar".
const QString kTextoAnteriorSinFirmar
    = QStringLiteral("El ticket %1-%2 está sin firmar: fírmelo antes que este.");

// The lines as the sales screen's line view describes them, in booking order; the staged ones
// before the charge works out what they are charged.
const QString kLineasStaging = QStringLiteral(
    "SELECT t.Unidades, t.Importe, t.NoAplicaDto, COALESCE(NULLIF(t.\"Desc\", ''), "
    "p.Descripcion), NULL, NULL, NULL, NULL, NULL FROM TiraTemp t LEFT JOIN Productos p ON "
    "p.IdCategoria = t.Categoria AND p.IdProducto = t.Codigo WHERE t.Departamento = ? AND "
    "t.Mesa = ? ORDER BY t.Secuencia");
// A null SerieTicket is compared as an empty one, so a ticket without a series is found by binding
// an empty string.
const QString kLineasTira = QStringLiteral(
    "SELECT t.Unidades, t.Importe, t.NoAplicaDto, COALESCE(NULLIF(t.\"Desc\", ''), "
    "p.Descripcion), t.Dto, t.DtoClub, %1 FROM Tira t LEFT JOIN Productos p ON p.IdCategoria = "
    "t.Categoria AND p.IdProducto = t.Codigo WHERE t.Departamento = ? AND "
    "COALESCE(t.SerieTicket, '') = ? AND t.N_Tiquet = ? ORDER BY t.Secuencia")
                                .arg(data::ColumnasCobradoLinea(QStringLiteral("t")));
// A ticket moved out by the Z closing, with each line's own discount; a credit note of the same
// number (the credit series, the last bound value) is not it.
const QString kLineasTiraZ = QStringLiteral(
    "SELECT t.Unidades, t.Importe, t.NoAplicaDto, COALESCE(NULLIF(t.\"Desc\", ''), "
    "p.Descripcion), t.Dto, t.DtoClub, %1 FROM TiraZ t LEFT JOIN Productos p ON p.IdCategoria = "
    "t.Categoria AND p.IdProducto = t.Codigo WHERE t.Departamento = ? AND t.N_Tiquet = ? AND "
    "COALESCE(t.SerieTicket, '') <> ? ORDER BY t.Secuencia")
                                 .arg(data::ColumnasCobradoLinea(QStringLiteral("t")));
// Where the charged amount's columns start, in the three selections.
constexpr int kCobrado = 6;

// Columns are read by position, so the three selections must keep the same order: units, price,
// discount flag, description, the two discounts, then the charged amount from kCobrado on. The
// staged selection fills the last five with NULL for that reason.
Result<std::vector<LineaTBAI>> leeLineas(
    Db &db, const QString &sql, const QVariantList &valores, bool conDto = false)
{
    std::vector<LineaTBAI> out;
    QString fallo;
    const Status st = db.visit(sql, valores, [&](const platform::RowView &f) {
        LineaTBAI l;
        l.unidades = f.value(0).toDouble();
        auto precio = Importe::fromVariant(f.value(1), Importe());
        if (!precio.ok()) {
            // The visitor can only answer whether to go on, so a bad amount leaves its error in
            // fallo and stops the reading; the lines gathered so far are then dropped.
            fallo = precio.error();
            return false;
        }
        l.precio = *precio;
        // A null flag counts as not set: the line takes the discount.
        l.noAplicaDto = !f.isNull(2) && f.value(2).toInt() != 0;
        l.descripcion = f.value(3).toString();
        auto dto = Importe::fromVariant(f.value(4), Importe());
        auto club = Importe::fromVariant(f.value(5), Importe());
        if (!dto.ok() || !club.ok()) {
            fallo = !dto.ok() ? dto.error() : club.error();
            return false;
        }
        // Only the re-signing asks for each line's own discount, as it sets no discount for the
        // whole document. Both discounts are converted in any case because the charged amount
        // below is worked out with them.
        if (conDto)
            l.dto = *dto;
        // What the charge stored as charged, where it did.
        auto cobrado = data::ImporteCobradoLinea(*dto, *club, f, kCobrado, l.unidades, l.precio);
        if (!cobrado.ok()) {
            fallo = cobrado.error();
            return false;
        }
        l.cobrado = *cobrado;
        out.push_back(std::move(l));
        return true;
    });
    // The status of the query comes first, then the conversion error, which the visit itself does
    // not report.
    if (!st.ok())
        return Result<std::vector<LineaTBAI>>::failureOf(st);
    if (!fallo.isEmpty())
        return Result<std::vector<LineaTBAI>>::failure(fallo);
    return out;
}

// Departments number their documents apart: the copy is named by its series and number, and
// written beside and renamed into place, so a kill never leaves half a copy under the name.
void guardaCopia(const QByteArray &xml, const QString &serie, int numero)
{
    const QString carpeta = terminal::cRutaPrograma + QStringLiteral("qa_output/");
    QDir().mkpath(carpeta);
    QString nombre;
    // Anything but an ASCII letter or digit becomes an underscore, so a slash in the series cannot
    // point to another folder: "A/24" and 57 give A_24-57.xml.
    for (const QChar c : serie)
        nombre += c.isLetterOrNumber() && c.unicode() < 128 ? c : u'_';
    QSaveFile f(carpeta + nombre + u'-' + QString::number(numero) + QStringLiteral(".xml"));
    // A short write skips commit(), and QSaveFile then discards the temporary file and leaves an
    // earlier copy as it was. A failed copy is only logged and does not stop the signing.
    if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size() || !f.commit())
        qWarning("TicketBAI: no se pudo guardar la copia %s: %s", qPrintable(f.fileName()),
            qPrintable(f.errorString()));
}

// Builds, keeps the copy, signs. Not signed: a document of the department waits unsigned ahead
// of this one (it waits behind it, unsent to the signer), the exchange ended without a reply,
// or the reply carries no document with a signature value to chain to.
FinEspera firmaDocumento(
    const PeticionTBAI &p, PasoTicketBAI &paso, const std::optional<SinFirmarTBAI> &delante)
{
    // Callers stamp paso.firma even when nothing was signed, so it must be empty from the start
    // and not hold the values of an earlier document. The notice starts as "no connection" and the
    // branches below replace it where they know better.
    paso.firmado = false;
    paso.firma = {};
    paso.aviso = kTextoSinConexion;
    const auto documento = DocumentoTicketBAI(p);
    if (!documento.ok()) {
        qWarning("TicketBAI: el documento %s-%d no se pudo escribir; queda sin firmar",
            qPrintable(p.serie), p.numero);
        paso.aviso = QStringLiteral("  * ") + kTextoSinDocumento
            + QStringLiteral(" * .Se manda ticket a la cola de envío.");
        // Reported like a missing reply, so the callers need no separate case: the document stays
        // unsigned and the notice tells the difference.
        return FinEspera::SinRespuesta;
    }
    const QByteArray &xml = *documento;
    if (terminal::encendido(terminal::Param.lTest))
        qInfo("TicketBAI: Voy a grabar XML %d", paso.ajustes.grabaXml ? 1 : 0);
    // Written before the queue and the service are looked at, so a document that ends up unsigned
    // has its copy too.
    if (paso.ajustes.grabaXml)
        guardaCopia(xml, p.serie, p.numero);
    if (delante) {
        qWarning("TicketBAI: el documento %s-%d queda en la cola sin firmar, detrás del %s-%d",
            qPrintable(p.serie), p.numero, qPrintable(delante->serie), delante->numero);
        // The signer is not called here: the link of this document would name a head older than
        // the one waiting ahead.
        paso.aviso = kTextoEnCola;
        return FinEspera::SinRespuesta;
    }
    // The caller attached no service; the default notice already fits.
    if (!paso.servicio)
        return FinEspera::SinConexion;
    // Set before each exchange, because the service object outlives one document and the settings
    // may have changed since the last.
    paso.servicio->configura(
        paso.ajustes.servidor, paso.ajustes.puerto, paso.ajustes.indiceCertificado, limitesTBAI());
    const RespuestaFirma r = paso.servicio->FirmaTicketBAI(xml);
    // A busy service changes only the notice; the document is left unsigned like after any other
    // exchange without a reply.
    if (r.fin == FinEspera::Ocupado)
        paso.aviso = kTextoOcupado;
    if (!r.respondido())
        return r.fin;
    const QString firma = ExtraeSignatureTBAI(r.xmlFirmado);
    // Both values are needed: the signature is what the next document links to, and the huella
    // goes into the QR address. As a reply without them ends as SinRespuesta, Respondido from this
    // function means that paso.firmado is set.
    if (firma.isEmpty() || r.huella.isEmpty()) {
        qWarning("TicketBAI: la respuesta de firma del documento %d no trae firma; queda sin "
                 "firmar: %s",
            p.numero, qPrintable(r.xmlFirmado.left(200)));
        return FinEspera::SinRespuesta;
    }
    paso.firmado = true;
    // Cut before the QR address is built, so the address and the stored column carry the same
    // value.
    paso.firma.huella = r.huella.left(100);
    paso.firma.firma = firma;
    const QString url = qrUrlConId(r.urlQr, paso.firma.huella);
    paso.firma.urlQr = paso.ajustes.modoTest
        ? testModeQrUrl(url, paso.ajustes.urlQr, paso.ajustes.urlQrTest)
        : url;
    paso.firma.xmlFirmado = r.xmlFirmado;
    return FinEspera::Respondido;
}

// Tells the close that the operation was cancelled, which is different from an unsigned document:
// that one lets the close continue.
RespuestaGancho cancelado()
{
    RespuestaGancho r;
    r.tipo = RespuestaGancho::Cancelado;
    r.aviso.mensaje = QStringLiteral("OPERACION CANCELADA");
    r.aviso.titulo = QStringLiteral("TicketBAI");
    return r;
}

// The signing step of a close, run as its hook. Database errors stop the close; a missing
// signature does not. Each exit before corrio is set means that detalleFiscal will write no detail
// row.
RespuestaGancho pasoCobro(CierreEnCurso &c, PasoTicketBAI &paso)
{
    paso.corrio = false;
    paso.firmado = false;
    paso.firma = {};
    Db &db = c.db;
    const int dpto = c.ctx.departamento;
    // The first payment row of the breakdown decides for the whole ticket, so the breakdown must
    // hold at least one row here.
    auto reportado
        = TicketReportado(dpto, c.estado.nTiquetActual, c.desglose.filas[0].codigo.trimmed());
    if (!reportado.ok())
        return data::falloGancho(reportado);
    if (!*reportado)
        return RespuestaGancho::sigue();
    auto ajustes = AjustesTBAIEnCurso();
    if (!ajustes.ok())
        return data::falloGancho(ajustes);
    if (!*ajustes) {
        qWarning("TicketBAI: no hay fila de configuración TicketBai; el ticket %d no se firma",
            c.estado.nTiquetActual);
        return RespuestaGancho::sigue();
    }
    // A copy, so that the sending after the commit uses the settings the document was signed with,
    // even if the running ones change meanwhile.
    paso.ajustes = **ajustes;

    // One reading of the clock serves the series, the issue time and the date in the chain, so a
    // close at midnight cannot mix two days.
    const QDateTime ahora = Clock::now();
    PeticionTBAI p;
    p.caso = CasoTBAI::Cobro;
    p.emisor = paso.ajustes.emisor;
    p.serie = serieTBAI(dpto, ahora.date(), paso.ajustes.enviaSerieFactura, false);
    p.numero = c.estado.nTiquetActual;
    p.expedicion = ahora;
    // Locked after the department's counter, which the close already holds.
    auto enlace = BloqueaCadena(db, dpto, p.serie, p.numero, ahora.date());
    if (!enlace.ok())
        return data::falloGancho(enlace);
    p.anterior = *enlace;
    auto delante = PrimeroSinFirmar(db, dpto);
    if (!delante.ok())
        return data::falloGancho(delante);
    if (terminal::encendido(terminal::Param.lTest))
        qInfo("TicketBAI: firma anterior %s", qPrintable(p.anterior.firma));
    // The close read them with the staging; a hook run on its own reads them here.
    if (c.lineas) {
        // The staged lines already carry what they were charged. Their own discount stays unset
        // because the discount of the breakdown is given for the whole document in p.dto.
        p.lineas.reserve(c.lineas->size());
        for (const data::LineaStaged &l : *c.lineas)
            p.lineas.push_back({ l.descripcion, l.cobro.unidades, l.cobro.importe,
                l.cobro.noAplicaDto, std::nullopt, l.cobro.cobrado });
    } else {
        auto lineas = leeLineas(db, kLineasStaging, { dpto, c.ctx.mesa });
        if (!lineas.ok())
            return data::falloGancho(lineas);
        p.lineas = std::move(*lineas);
    }
    p.dto = c.desglose.dto;
    p.tips = c.desglose.tips;
    p.total = c.desglose.total;
    p.factorIva = c.factorIva;
    p.parte = c.desglose.parte;
    // The recipient block needs both a breakdown that asks for customer data and a known customer;
    // otherwise the document goes without one.
    if (c.desglose.datosCliente && paso.idCliente > 0) {
        auto cliente = DestinatarioCliente(db, paso.idCliente);
        if (!cliente.ok())
            return data::falloGancho(cliente);
        p.destinatario = *cliente;
    }

    // From here on the document counts as processed, signed or not, and detalleFiscal will store
    // its row. These fields are what that hook and EnviaTrasCierre identify it by.
    paso.corrio = true;
    paso.departamento = dpto;
    paso.serieFactura = p.serie;
    paso.factura = p.numero;
    paso.serieTicket = c.estado.cSerieTicket;
    const FinEspera fin = firmaDocumento(p, paso, *delante);
    if (fin == FinEspera::Cancelado) {
        // Taken back, so that the detail hook has nothing to insert for a cancelled close.
        paso.corrio = false;
        return cancelado();
    }
    // Done before the check for a signature: an unsigned document puts empty values in the stamps.
    SellosTBAI(c.sellosGancho, paso.firma);
    if (!paso.firmado) {
        // The close goes on and the head stays where it is. The detail row stored later with an
        // empty signature is what makes the following documents of the department wait.
        if (paso.antepone)
            paso.antepone(paso.aviso);
        return RespuestaGancho::sigue();
    }
    // The next document links to this one: after 41 is signed, 42 finds number 41 and its
    // signature in the head. It shares the transaction of the close, so neither can be stored
    // without the other.
    if (const Status st
        = AvanzaCadena(db, dpto, { p.serie, p.numero, ahora.date(), paso.firma.firma });
        !st.ok())
        return data::falloGancho(st.error(), st.code());
    if (paso.muestraQr)
        paso.muestraQr(paso.firma.urlQr);
    return RespuestaGancho::sigue();
}

// Adds the given number of columns starting at desde; one that cannot be read as an amount counts
// as zero. With 5 and 5 it adds columns 5 to 9.
Importe suma(const QSqlRecord &f, int desde, int cuantos)
{
    Importe total;
    for (int i = desde; i < desde + cuantos; ++i)
        total += Importe::fromVariant(f.value(i), Importe()).valueOr(Importe());
    return total;
}

// A null signature is read as an empty one, so both mean that the document is still unsigned.
const QString kFirmaDetalle = QStringLiteral(
    "SELECT COALESCE(Signature_TBAI, '') FROM TICKETBAI_DETALLE WHERE DEPARTAMENTO = ? AND "
    "SerieFactura = ? AND Factura = ?");

// The detail row's signature: nothing when the row is gone.
Result<std::optional<QString>> firmaDetalle(Db &db, const DocumentoCerradoTBAI &doc)
{
    using R = Result<std::optional<QString>>;
    auto r = db.first(kFirmaDetalle, { doc.departamento, doc.serieFactura, doc.numero });
    if (!r.ok())
        return R::failureOf(r);
    if (!*r)
        return std::optional<QString>();
    // An empty text inside the optional is a row waiting for its signature, not a missing row;
    // refirma answers the two cases differently.
    return std::optional<QString>((*r)->value(0).toString());
}

// Signs a queued document whose ticket is already in TiraZ. The ticket is read before the
// transaction opens, so the chain head is held only for the second check, the exchange with the
// signer and the writes.
Result<bool> refirma(Db &db, const DocumentoCerradoTBAI &doc, PasoTicketBAI &paso)
{
    using R = Result<bool>;
    auto previa = firmaDetalle(db, doc);
    if (!previa.ok())
        return R::failureOf(previa);
    if (!*previa)
        return R::failure(kTextoNoSeEncuentra);
    // An early answer without any lock; it proves nothing about other terminals, which is why the
    // row is read again once the head is locked.
    if (!(*previa)->isEmpty())
        return R::failure(kTextoYaFirmado);
    // The payments with VAT, tips, and the ticket's business date and time.
    auto abonos = SerieAbonoTicketBAI(db, doc.departamento);
    // This series is excluded in each TiraZ query below, so that a credit note with the same
    // number is not taken for the ticket.
    if (!abonos.ok())
        return R::failureOf(abonos);
    // The payments, tips, date and time are taken from the ticket's first line by Secuencia.
    auto primera = db.first(
        QStringLiteral("SELECT Imp0, Imp1, Imp2, Imp3, Imp4, Imp0Iva, Imp1Iva, Imp2Iva, Imp3Iva, "
                       "Imp4Iva, Tips, FechaHotel, Hora FROM TiraZ WHERE Departamento = ? AND "
                       "N_Tiquet = ? AND COALESCE(SerieTicket, '') <> ? ORDER BY Secuencia "
                       "LIMIT 1"),
        { doc.departamento, doc.numero, *abonos });
    if (!primera.ok())
        return R::failureOf(primera);
    if (!*primera)
        return R::failure(kTextoNoSeEncuentra);
    const QSqlRecord &f = **primera;
    auto ajustes = AjustesTBAIEnCurso();
    if (!ajustes.ok())
        return R::failureOf(ajustes);
    if (!*ajustes)
        return R::failure(kTextoNoActivado);
    paso.ajustes = **ajustes;
    auto iva = data::DevuelveIva(doc.departamento, false);
    if (!iva.ok())
        return R::failureOf(iva);

    PeticionTBAI p;
    p.caso = CasoTBAI::Refirma;
    p.emisor = paso.ajustes.emisor;
    // The series stored with the document, not one worked out for the current date: the row has to
    // be found again under the same key.
    p.serie = doc.serieFactura;
    p.numero = doc.numero;
    // The document keeps the date and time of its ticket, however late it is signed.
    p.expedicion = QDateTime(Db::toDate(f.value(11)), Db::toTime(f.value(12)));
    // What the ticket was charged, tips included, as the charge's document takes it: the base
    // and VAT are those of the total less the tips, which go exempt.
    p.total = suma(f, 5, 5);
    // With 55.00 charged and 5.00 of tips, base and VAT are those of 50.00.
    p.tips = Importe::fromVariant(f.value(10), Importe()).valueOr(Importe());
    p.factorIva = *iva;
    auto lineas = leeLineas(db, kLineasTiraZ, { doc.departamento, doc.numero, *abonos }, true);
    if (!lineas.ok())
        return R::failureOf(lineas);
    p.lineas = std::move(*lineas);
    // A divided table's part declares the base it kept, as its charge did.
    auto parte = data::LeeParteGuardada(db,
        QStringLiteral("FROM TiraZ WHERE Departamento = ? AND N_Tiquet = ? AND "
                       "COALESCE(SerieTicket, '') <> ?"),
        { doc.departamento, doc.numero, *abonos });
    if (!parte.ok())
        return R::failureOf(parte);
    p.parte = *parte;

    // Each return from here to the commit leaves the detail row unsigned and the head unmoved, so
    // the re-signing can be tried again.
    platform::Transaction t(db);
    if (!t.active())
        return R::failure(t.error());
    // No number to take: the head is the first lock, then the row is read again under it, so
    // that of two terminals re-signing one row the second finds it signed.
    auto enlace = BloqueaCadena(db, doc.departamento, p.serie, p.numero, Clock::today());
    if (!enlace.ok())
        return R::failureOf(enlace);
    p.anterior = *enlace;
    auto actual = firmaDetalle(db, doc);
    if (!actual.ok())
        return R::failureOf(actual);
    if (!*actual)
        return R::failure(kTextoNoSeEncuentra);
    if (!(*actual)->isEmpty())
        return R::failure(kTextoYaFirmado);
    // The queue keeps number order: a document waiting ahead of this one is signed first.
    auto delante = PrimeroSinFirmar(db, doc.departamento);
    if (!delante.ok())
        return R::failureOf(delante);
    // This document is in the queue itself, so finding it first is the normal case. With 41 and 42
    // waiting, 41 passes and 42 is refused until 41 is signed.
    if (*delante && ((*delante)->serie != p.serie || (*delante)->numero != p.numero))
        return R::failure(kTextoAnteriorSinFirmar.arg((*delante)->serie).arg((*delante)->numero));

    if (terminal::encendido(terminal::Param.lTest))
        qInfo("TicketBAI: firma anterior %s", qPrintable(p.anterior.firma));
    paso.corrio = true;
    paso.departamento = doc.departamento;
    paso.serieFactura = p.serie;
    paso.factura = p.numero;
    // Nothing is passed as waiting ahead because the check above has settled it; passing the
    // queue's first entry, this same document, would keep it from being signed.
    const FinEspera fin = firmaDocumento(p, paso, std::nullopt);
    if (terminal::encendido(terminal::Param.lTest))
        qInfo("TicketBAI: Respondio: %s UrlQR: %s", qPrintable(paso.firma.huella),
            qPrintable(paso.firma.urlQr));
    // Unlike a close, a re-signing without a signature is a failure: the row already waits in the
    // queue and there is nothing new to store.
    if (fin == FinEspera::Cancelado || !paso.firmado) {
        paso.corrio = false;
        paso.firmado = false;
        return R::failure(fin == FinEspera::Cancelado ? QStringLiteral("OPERACION CANCELADA")
                                                      : kTextoNoHayConexion);
    }
    // The reply held belongs to no document of this one's: the reply column is emptied.
    paso.firma.respuesta.clear();
    // The write is deferred, so its failure may only show in a later read or at the commit; an ok
    // status here does not mean that the row was changed.
    if (const Status st = db.deferExec(
            QStringLiteral("UPDATE TICKETBAI_DETALLE SET Huella_TBAI = ?, Signature_TBAI = ?, "
                           "URL_QR_TBAI = ?, XML_FIRMADO_TBAI = ?, RESPUESTA_TBAI = '' WHERE "
                           "DEPARTAMENTO = ? AND SerieFactura = ? AND Factura = ?"),
            { paso.firma.huella, paso.firma.firma, paso.firma.urlQr, paso.firma.xmlFirmado,
                doc.departamento, p.serie, p.numero });
        !st.ok())
        return R::failureOf(st);
    // The head takes the ticket's own date, the same one the document declares, and not the day of
    // the re-signing.
    if (const Status st = AvanzaCadena(
            db, doc.departamento, { p.serie, p.numero, p.expedicion.date(), paso.firma.firma });
        !st.ok())
        return R::failureOf(st);
    if (const Status st = t.commit(); !st.ok()) {
        // Without the commit the signature is not stored, so the flags must not let a caller send
        // it.
        paso.corrio = false;
        paso.firmado = false;
        return R::failureOf(st);
    }
    return true;
}

} // namespace

// Decides whether a ticket belongs in TicketBAI at all: the connection must be on, the number
// positive and the payment neither a room charge nor an invitation. Both the close and the later
// documents of a ticket ask here, so what undoes a ticket follows the same rule as its charge.
Result<bool> TicketReportado(int departamento, int nTiquet, const QString &codigoPago)
{
    if (terminal::Param.lActivadoConexionTicketBAI == 0 || nTiquet <= 0)
        return false;
    bool ok = false;
    const int codigo = codigoPago.toInt(&ok);
    // A code that is not a number, or is empty, is looked up as 0.
    auto tipo = data::TipoFormaPago(ok ? codigo : 0, departamento);
    if (!tipo.ok())
        return Result<bool>::failureOf(tipo);
    return *tipo != data::Habitacion && *tipo != data::Invitacion;
}

// Puts the signing and the detail row into the hooks of a close. Both hooks hold paso by
// reference, so it must live as long as they can be called, and it carries the result of the first
// to the second.
void ConectaTicketBAI(data::GanchosCierre &g, PasoTicketBAI &paso)
{
    g.ticketBai = [&paso](CierreEnCurso &c) { return pasoCobro(c, paso); };
    // An earlier detail hook is kept and runs after this one, unless storing the row fails; the
    // ticketBai hook is simply replaced.
    data::Gancho previo = g.detalleFiscal;
    g.detalleFiscal = [&paso, previo](CierreEnCurso &c) {
        // The test is corrio and not firmado: an unsigned document needs its row as well, since
        // that row is its place in the queue.
        if (paso.corrio)
            if (const Status st = InsertaDetalle(c.db, paso.departamento, paso.serieFactura,
                    paso.factura, paso.firma, Clock::today());
                !st.ok())
                return data::falloGancho(st.error(), st.code());
        return previo ? previo(c) : RespuestaGancho::sigue();
    };
}

// To be called after the commit: a document sent earlier could reach the authority and then be
// rolled back here, and GuardaRespuesta needs to open a transaction of its own. It returns no
// status, as the ticket is already closed and a failure can only be logged.
void EnviaTrasCierre(Db &db, PasoTicketBAI &paso)
{
    if (!paso.corrio || !paso.firmado || !paso.ajustes.enviaHacienda || !paso.servicio)
        return;
    paso.servicio->configura(
        paso.ajustes.servidor, paso.ajustes.puerto, paso.ajustes.indiceCertificado, limitesTBAI());
    const RespuestaEnvio r = paso.servicio->EnviaTicketBAI(paso.firma.xmlFirmado);
    // No reply leaves the stored row with its empty reply columns.
    if (r.fin != FinEspera::Respondido) {
        qInfo("TicketBAI: el documento %s-%d queda en la cola de envío",
            qPrintable(paso.serieFactura), paso.factura);
        return;
    }
    paso.firma.respuesta = r.respuesta;
    if (const Status st = GuardaRespuesta(db, paso.departamento, paso.serieFactura, paso.factura,
            paso.serieTicket, paso.factura, r.respuesta, LeeRespuestaTBAI(r.respuesta));
        !st.ok())
        qWarning("TicketBAI: no se pudo guardar la respuesta de Hacienda del documento %s-%d: %s",
            qPrintable(paso.serieFactura), paso.factura, qPrintable(st.error()));
}

// Signs a document about a ticket already in Tira, within the caller's transaction. False means
// that there was nothing to report and nothing was written; on a failure the caller must roll
// back, since some of the rows may already have been written.
Result<bool> FirmaDocumentoEnTransaccion(
    Db &db, const DocumentoCerradoTBAI &doc, PasoTicketBAI &paso)
{
    using R = Result<bool>;
    // The lock on the chain head lasts as long as the transaction, so one must be open before the
    // head is read. Q_ASSERT checks this in debug builds only.
    Q_ASSERT(db.inTransaction());
    paso.corrio = false;
    paso.firmado = false;
    paso.firma = {};
    if (terminal::Param.lActivadoConexionTicketBAI == 0)
        return false;
    // The re-signing commits by itself and reads from TiraZ, so it cannot run inside the
    // transaction of another operation.
    if (doc.caso == CasoTBAI::Refirma)
        return R::failure(QStringLiteral("Un documento se vuelve a firmar en su propia "
                                         "transacción"));
    auto primera = db.first(
        QStringLiteral("SELECT Imp0Iva, Imp1Iva, Imp2Iva, Imp3Iva, Imp4Iva, Fp0, Fk_IdCliente, "
                       "Tips FROM Tira WHERE Departamento = ? AND COALESCE(SerieTicket, '') = ? "
                       "AND N_Tiquet = ? ORDER BY Secuencia LIMIT 1"),
        { doc.departamento, doc.serieTicket, doc.nTiquet });
    if (!primera.ok())
        return R::failureOf(primera);
    if (!*primera)
        return false;
    const QSqlRecord &f = **primera;
    // Whatever the document, a ticket whose first payment is a room charge or an invitation was
    // never reported, and neither is anything that undoes it.
    auto reportado = TicketReportado(doc.departamento, doc.nTiquet, f.value(5).toString());
    // Hands back either the error or the false as it stands.
    if (!reportado.ok() || !*reportado)
        return reportado;
    if (doc.numero <= 0)
        return false;
    auto ajustes = AjustesTBAIEnCurso();
    if (!ajustes.ok())
        return R::failureOf(ajustes);
    if (!*ajustes) {
        qWarning("TicketBAI: no hay fila de configuración TicketBai; el documento %d no se firma",
            doc.numero);
        return false;
    }
    paso.ajustes = **ajustes;
    // Changes only the copy held in paso; the running settings keep their value.
    if (doc.copiaSiempre)
        paso.ajustes.grabaXml = true;
    // A service given by the caller is kept. The one chosen here stays in paso, so the sending
    // after the commit uses it too.
    if (!paso.servicio)
        paso.servicio = &servicioVentas();
    // The first line's five payments with VAT, used only where the caller gave no total of its
    // own.
    Importe total;
    for (int i = 0; i < 5; ++i)
        total += Importe::fromVariant(f.value(i), Importe()).valueOr(Importe());
    auto iva = data::DevuelveIva(doc.departamento, false);
    if (!iva.ok())
        return R::failureOf(iva);

    const QDateTime ahora = Clock::now();
    PeticionTBAI p;
    p.caso = doc.caso;
    p.emisor = paso.ajustes.emisor;
    p.serie = serieTBAI(
        doc.departamento, ahora.date(), paso.ajustes.enviaSerieFactura, esAbono(doc.caso));
    p.numero = doc.numero;
    p.expedicion = ahora;
    p.dto = doc.dto;
    p.total = doc.total.value_or(total);
    // The tips within the total go exempt, once, whatever the document: a credit note undoes
    // them as its ticket declared them.
    p.tips = Importe::fromVariant(f.value(7), Importe()).valueOr(Importe());
    p.factorIva = *iva;
    const int cliente = f.value(6).toInt();
    // Just these two cases name the customer; the other documents go without a recipient even if
    // the ticket has one.
    if (cliente > 0 && (doc.caso == CasoTBAI::Anulacion || doc.caso == CasoTBAI::Cobro)) {
        auto d = DestinatarioCliente(db, cliente);
        if (!d.ok())
            return R::failureOf(d);
        p.destinatario = *d;
    }
    auto lineas = leeLineas(db, kLineasTira, { doc.departamento, doc.serieTicket, doc.nTiquet });
    if (!lineas.ok())
        return R::failureOf(lineas);
    p.lineas = std::move(*lineas);
    // A divided table's part declared its share of the table's base: what undoes it declares the
    // same.
    if (doc.parte) {
        // The caller's share wins over the one stored with the ticket, which is read only when
        // none was given.
        p.parte = *doc.parte;
    } else {
        auto parte = data::LeeParteGuardada(db,
            QStringLiteral("FROM Tira WHERE Departamento = ? AND COALESCE(SerieTicket, '') = ? AND "
                           "N_Tiquet = ?"),
            { doc.departamento, doc.serieTicket, doc.nTiquet });
        if (!parte.ok())
            return R::failureOf(parte);
        p.parte = *parte;
    }

    // The stamps may go to another ticket than the one described: cancelling A-120 with FR3-8
    // reads the lines of A-120 and stamps those of FR3-8. Without a number for the stamps, the
    // described ticket takes them.
    const QString serieSello = doc.numeroSello > 0 ? doc.serieSello : doc.serieTicket;
    const int numeroSello = doc.numeroSello > 0 ? doc.numeroSello : doc.nTiquet;
    auto enlace = BloqueaCadena(db, doc.departamento, p.serie, p.numero, ahora.date());
    if (!enlace.ok())
        return R::failureOf(enlace);
    p.anterior = *enlace;
    auto delante = PrimeroSinFirmar(db, doc.departamento);
    if (!delante.ok())
        return R::failureOf(delante);
    paso.corrio = true;
    paso.departamento = doc.departamento;
    paso.serieFactura = p.serie;
    paso.factura = p.numero;
    paso.serieTicket = serieSello;
    const FinEspera fin = firmaDocumento(p, paso, *delante);
    // A cancelled exchange stores nothing in any case, while a missing signature stops only the
    // documents that demand one; the others continue below and are queued.
    if (fin == FinEspera::Cancelado || (doc.exigeFirma && !paso.firmado)) {
        paso.corrio = false;
        paso.firmado = false;
        if (fin == FinEspera::Cancelado && !doc.exigeFirma)
            return false;
        if (fin == FinEspera::Cancelado)
            return R::failure(QStringLiteral("OPERACION CANCELADA"));
        // A document waiting ahead is the reason the signer was not asked, so it is named instead
        // of blaming the connection.
        if (*delante)
            return R::failure(
                kTextoAnteriorSinFirmar.arg((*delante)->serie).arg((*delante)->numero));
        return R::failure(kTextoNoHayConexion);
    }
    // For a document left unsigned these are empty values, and the detail row below puts it in the
    // queue.
    if (const Status st = SellaTira(db, doc.departamento, serieSello, numeroSello, paso.firma);
        !st.ok())
        return R::failureOf(st);
    if (const Status st
        = InsertaDetalle(db, doc.departamento, p.serie, p.numero, paso.firma, ahora.date());
        !st.ok())
        return R::failureOf(st);
    // Moving the head to an unsigned document would leave the next one with no signature to link
    // to.
    if (paso.firmado)
        if (const Status st = AvanzaCadena(
                db, doc.departamento, { p.serie, p.numero, ahora.date(), paso.firma.firma });
            !st.ok())
            return R::failureOf(st);
    // True says that the document was processed and its rows written; whether it was signed is in
    // paso.firmado.
    return true;
}

// The whole path for a document that has no transaction around it: sign, commit, notify, send. It
// needs to own the transaction because the sending must follow the commit.
Result<bool> FirmaDocumentoCerrado(Db &db, const DocumentoCerradoTBAI &doc, PasoTicketBAI &paso)
{
    Q_ASSERT(!db.inTransaction());
    paso.corrio = false;
    paso.firmado = false;
    paso.firma = {};
    if (terminal::Param.lActivadoConexionTicketBAI == 0)
        return false;
    // The re-signing returns from here directly, without the sending below.
    if (doc.caso == CasoTBAI::Refirma)
        return refirma(db, doc, paso);
    {
        // The inner block ends the transaction before the sending, so the department's chain is
        // not locked while the authority answers.
        platform::Transaction t(db);
        if (!t.active())
            return Result<bool>::failure(t.error());
        const auto r = FirmaDocumentoEnTransaccion(db, doc, paso);
        if (!r.ok() || !*r) {
            paso.corrio = false;
            return r;
        }
        if (const Status st = t.commit(); !st.ok()) {
            paso.corrio = false;
            return Result<bool>::failureOf(st);
        }
    }
    // Shown only once the commit has stored the unsigned document, so the notice never announces a
    // queue entry that was rolled back.
    if (!paso.firmado && paso.antepone)
        paso.antepone(paso.aviso);
    EnviaTrasCierre(db, paso);
    return true;
}

// Re-signs one detail row with the service given and returns the new signature. The ticket's own
// series is not needed, because the ticket is looked up by department and number.
Result<FirmaTBAI> RefirmaTicketBAI(
    Db &db, ServicioTicketBAI &servicio, int departamento, const QString &serieFactura, int factura)
{
    DocumentoCerradoTBAI doc;
    doc.caso = CasoTBAI::Refirma;
    doc.departamento = departamento;
    doc.serieFactura = serieFactura;
    doc.numero = factura;
    PasoTicketBAI paso;
    paso.servicio = &servicio;
    auto r = FirmaDocumentoCerrado(db, doc, paso);
    if (!r.ok())
        return Result<FirmaTBAI>::failureOf(r);
    // For a re-signing, false can only mean that the connection is switched off; the other
    // obstacles come back as failures with their own text.
    if (!*r)
        return Result<FirmaTBAI>::failure(kTextoNoActivado);
    return paso.firma;
}

ServicioTicketBAI &servicioTerminal()
{
    // A socket answers only on the thread that made it: each thread that signs has its own.
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        // The socket belongs to the application object. QPointer turns null when the service is
        // destroyed, and the next call then makes a new pair.
        static QPointer<ServicioTicketBAI> servicio;
        if (!servicio) {
            auto *socket = new QTcpSocket(QCoreApplication::instance());
            servicio = new ServicioTicketBAI(socket, true, socket);
        }
        return *servicio;
    }
    // Let go as its QThread finishes, before a wait for it returns.
    struct DelHilo
    {
        // Declared before the service that holds its address, so it is built first and destroyed
        // last.
        QTcpSocket socket;
        ServicioTicketBAI servicio { &socket, true };
    };
    // QThreadStorage owns the pointer and deletes it when the thread ends, so the reference
    // returned below must not be kept beyond its thread.
    static QThreadStorage<DelHilo *> delHilo;
    if (!delHilo.hasLocalData())
        delHilo.setLocalData(new DelHilo);
    return delHilo.localData()->servicio;
}

namespace {

QPointer<ServicioTicketBAI> &publicadoVentas()
{
    static QPointer<ServicioTicketBAI> servicio;
    return servicio;
}

} // namespace

// Makes the given service the one servicioVentas returns; null withdraws it. Ownership stays with
// the caller, and a destroyed service drops out by itself through the QPointer.
void PublicaServicioVentas(ServicioTicketBAI *servicio)
{
    publicadoVentas() = servicio;
}

ServicioTicketBAI &servicioVentas()
{
    if (ServicioTicketBAI *s = publicadoVentas())
        return *s;
    // No sales service is published, or it is gone: the calling thread's own service is used.
    return servicioTerminal();
}

// Must run on the thread that will make the close, since the service it attaches belongs to the
// calling thread.
void ConectaTicketBAIHandheld(data::GanchosCierre &ganchos, PasoTicketBAI &paso)
{
    // Its shorter copy into Tira leaves the stamps out; the close puts them on the copied lines.
    paso.servicio = &servicioTerminal();
    ConectaTicketBAI(ganchos, paso);
}

Result<std::optional<QString>> PruebaServicioTBAI(ServicioTicketBAI &servicio)
{
    using R = Result<std::optional<QString>>;
    // Reads the stored row and not the running settings, so the test tries what the database holds
    // now.
    auto ajustes = LeeAjustesTBAI();
    if (!ajustes.ok())
        return R::failureOf(ajustes);
    if (!*ajustes)
        return R::failure(QStringLiteral("No hay configuración de TicketBAI"));
    const AjustesTBAI &a = **ajustes;
    servicio.configura(a.servidor, a.puerto, a.indiceCertificado, limitesTBAI());
    return servicio.prueba();
}

} // namespace kuz::fiscal::ticketbai
