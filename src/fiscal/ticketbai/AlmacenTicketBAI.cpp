/*
 * Holds the database side of TicketBAI: the settings, cached for the whole process, the head of
 * each department's signature chain, and the signatures and replies stored with the documents.
 * BloqueaCadena reads the link to the previous document and AvanzaCadena records the new one, both
 * inside one transaction of the caller. The signature's fields go to the ticket's lines and to a
 * detail row, which GuardaRespuesta completes when the service answers. Most writes are deferred
 * on the connection they are given, so they belong to the caller's transaction.
 */
#include "fiscal/ticketbai/AlmacenTicketBAI.h"

#include "data/ventas/Arranque.h"
#include "platform/db/RelaxedTransaction.h"

#include <QSqlRecord>

#include <mutex>

namespace kuz::fiscal::ticketbai {

using platform::Engine;

// No row stays "no settings", which differs from a row whose columns are NULL: those become empty
// texts. Texts are trimmed, so a column of blanks also counts as empty.
std::optional<AjustesTBAI> AjustesDeFila(const std::optional<data::AjustesTicketBai> &fila)
{
    if (!fila)
        return std::nullopt;
    const data::AjustesTicketBai &f = *fila;
    const auto texto
        = [](const std::optional<QString> &v) { return v.value_or(QString()).trimmed(); };
    AjustesTBAI a;
    a.servidor = texto(f.servidor);
    a.puerto = texto(f.puerto);
    // Filled by position: the values must follow the order in which the issuer's fields are
    // declared, and since they are all texts the compiler would not notice a swap.
    a.emisor = { texto(f.nif), texto(f.razon), texto(f.licencia), texto(f.nifSoftware),
        texto(f.nombreSoftware), texto(f.versionSoftware), texto(f.numeroSerie) };
    a.indiceCertificado = texto(f.indiceCertificado);
    a.grabaXml = f.grabaXml;
    a.enviaHacienda = f.enviaHacienda;
    a.modoTest = f.modoTest;
    a.enviaSerieFactura = f.enviaSerieFactura;
    a.urlQr = texto(f.urlQr);
    a.urlQrTest = texto(f.urlQrTest);
    return a;
}

Result<std::optional<AjustesTBAI>> LeeAjustesTBAI()
{
    auto r = data::LeeAjustesTicketBai();
    if (!r.ok())
        return Result<std::optional<AjustesTBAI>>::failureOf(r);
    return AjustesDeFila(*r);
}

namespace {

// Set: the row was read (holding nothing when there is none). The closes of the handheld's
// workers read it while the windows' thread may set it again, so every access holds the lock.
struct EnCurso
{
    std::mutex cerrojo;
    std::optional<std::optional<AjustesTBAI>> ajustes;
};

// The local static is created on first use, and C++ guarantees that this happens once even when
// several threads arrive together.
EnCurso &enCurso()
{
    static EnCurso e;
    return e;
}

void pon(std::optional<std::optional<AjustesTBAI>> ajustes)
{
    EnCurso &e = enCurso();
    const std::lock_guard<std::mutex> cerrado(e.cerrojo);
    e.ajustes = std::move(ajustes);
}

} // namespace

Result<std::optional<AjustesTBAI>> AjustesTBAIEnCurso()
{
    EnCurso &e = enCurso();
    {
        const std::lock_guard<std::mutex> cerrado(e.cerrojo);
        // Tests the outer optional only, so a stored "there is no row" is a hit too, and a
        // terminal without settings does not query on every close.
        if (e.ajustes)
            return *e.ajustes;
    }
    // Read without the lock, so that a slow read holds no other thread's close.
    auto r = LeeAjustesTBAI();
    // A failed read is not stored, so the next call tries the database again.
    if (!r.ok())
        return r;
    pon(*r);
    return r;
}

void PonAjustesTBAI(const std::optional<AjustesTBAI> &ajustes)
{
    // An empty argument is still stored as a value: the outer optional is set and the inner one is
    // empty, meaning "read, no settings". It does not cause a new read.
    pon(ajustes);
}

// Replaces the cached settings only after a good read; on a failure the previous ones stay in
// force.
Status RecargaAjustesTBAI()
{
    auto r = LeeAjustesTBAI();
    if (!r.ok())
        return Status::failureOf(r);
    pon(*r);
    return {};
}

void OlvidaAjustesTBAI()
{
    // The bare nullopt empties the outer optional, unlike an empty settings value, so the next
    // AjustesTBAIEnCurso reads the row again.
    pon(std::nullopt);
}

// also DevuelveSignatureTBAI, DevuelveSignatureTBAIZ, DevuelveFechaRecepcionTBAI (the chain head)
Result<EnlaceTBAI> BloqueaCadena(
    Db &db, int departamento, const QString &serie, int numero, const QDate &hoy)
{
    // The row lock lasts until the transaction ends. Outside one it would be released at once, and
    // another close could take the same previous document.
    Q_ASSERT(db.inTransaction());
    // Sent with the read that locks it.
    if (const Status alta
        = db.deferExec(QStringLiteral("INSERT INTO TicketBai_Cadena (Departamento) VALUES (?) "
                                      "ON CONFLICT (Departamento) DO NOTHING"),
            { departamento });
        !alta.ok())
        return Result<EnlaceTBAI>::failureOf(alta);
    static const QString base = QStringLiteral(
        "SELECT SerieFactura, NumFactura, FechaExpedicion, Signature FROM TicketBai_Cadena "
        "WHERE Departamento = ?");
    // On PostgreSQL this makes closes of one department wait for each other, so that two documents
    // cannot link to the same predecessor. A SELECT that finds no row locks nothing, which is why
    // the insert above comes first. Other engines get the plain read.
    static const QString bloqueando = base + QStringLiteral(" FOR UPDATE");
    auto r = db.first(db.engine() == Engine::PostgreSQL ? bloqueando : base, { departamento });
    if (!r.ok())
        return Result<EnlaceTBAI>::failureOf(r);
    // The link used when the chain has no head yet: for document number 1 it names number 0 of the
    // same series, dated today, with "0" as its signature.
    EnlaceTBAI e { serie, numero - 1, hoy, QStringLiteral("0") };
    // A NULL NumFactura marks a head that no document has advanced, such as the row just inserted,
    // so the starting link is kept.
    if (*r && !(*r)->value(1).isNull()) {
        const QSqlRecord &f = **r;
        e.serie = f.value(0).toString();
        e.numero = f.value(1).toInt();
        e.fecha = Db::toDate(f.value(2));
        e.firma = firmaEnlaceTBAI(f.value(3).toString());
        if (e.firma.isEmpty())
            e.firma = QStringLiteral("0");
    }
    return e;
}

Status AvanzaCadena(Db &db, int departamento, const EnlaceTBAI &firmado)
{
    // The head's row exists: BloqueaCadena made it in this transaction.
    Q_ASSERT(db.inTransaction());
    // An UPDATE creates nothing: without the row from BloqueaCadena it would match none and the
    // chain would stay where it was, with no error. The signature is stored already passed through
    // firmaEnlaceTBAI, and BloqueaCadena applies that function again on reading.
    return db.deferExec(QStringLiteral("UPDATE TicketBai_Cadena SET SerieFactura = ?, "
                                       "NumFactura = ?, FechaExpedicion = ?, Signature = ? "
                                       "WHERE Departamento = ?"),
        { firmado.serie, firmado.numero, firmado.fecha, firmaEnlaceTBAI(firmado.firma),
            departamento });
}

Result<std::optional<SinFirmarTBAI>> PrimeroSinFirmar(Db &db, int departamento)
{
    using R = Result<std::optional<SinFirmarTBAI>>;
    // NULL and empty both count as unsigned. The lowest number wins across all the department's
    // series, so series "B" number 3 comes before series "A" number 7.
    auto r = db.first(QStringLiteral("SELECT SerieFactura, Factura FROM TICKETBAI_DETALLE WHERE "
                                     "DEPARTAMENTO = ? AND COALESCE(Huella_TBAI, '') = '' ORDER "
                                     "BY Factura LIMIT 1"),
        { departamento });
    if (!r.ok())
        return R::failureOf(r);
    if (!*r)
        return std::optional<SinFirmarTBAI>();
    return std::optional<SinFirmarTBAI>(
        SinFirmarTBAI { (*r)->value(0).toString(), (*r)->value(1).toInt() });
}

void SellosTBAI(data::SelloStaged &sello, const FirmaTBAI &f)
{
    // Columns and values are parallel lists: both must grow in the same order and by the same
    // count, or a value lands in the wrong column. Appending keeps whatever the caller had already
    // staged.
    sello.columnas << QStringLiteral("Huella_TBAI") << QStringLiteral("Signature_TBAI")
                   << QStringLiteral("URL_QR_TBAI") << QStringLiteral("XML_FIRMADO_TBAI")
                   << QStringLiteral("RESPUESTA_TBAI");
    sello.valores << f.huella << f.firma << f.urlQr << f.xmlFirmado << f.respuesta;
}

Status SellaTira(
    Db &db, int departamento, const QString &serieTicket, int nTiquet, const FirmaTBAI &f)
{
    // The key names the ticket and no line, so every line of it receives the same signature.
    // COALESCE lets lines stored with a NULL series match an empty one.
    return db.deferExec(QStringLiteral("UPDATE Tira SET Huella_TBAI = ?, Signature_TBAI = ?, "
                                       "URL_QR_TBAI = ?, XML_FIRMADO_TBAI = ?, RESPUESTA_TBAI = ? "
                                       "WHERE Departamento = ? AND COALESCE(SerieTicket, '') = ? "
                                       "AND N_Tiquet = ?"),
        { f.huella, f.firma, f.urlQr, f.xmlFirmado, f.respuesta, departamento, serieTicket,
            nTiquet });
}

// Adds the document's row before any reply exists: ESTADO is left empty, and the reception date
// and hour are not set. GuardaRespuesta later finds it by department, series and number. A row
// added with an empty Huella_TBAI is what PrimeroSinFirmar looks for.
Status InsertaDetalle(Db &db, int departamento, const QString &serieFactura, int factura,
    const FirmaTBAI &f, const QDate &hoy)
{
    return db.deferExec(
        QStringLiteral("INSERT INTO TICKETBAI_DETALLE (DEPARTAMENTO, SerieFactura, Factura, "
                       "Huella_TBAI, Signature_TBAI, URL_QR_TBAI, XML_FIRMADO_TBAI, "
                       "RESPUESTA_TBAI, ESTADO, DESCRIPCION, CODIGO_VALIDACION, "
                       "DESCRIPCION_VALIDACION, FECHA_ENVIO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', "
                       "'', '', '', ?)"),
        { departamento, serieFactura, factura, f.huella, f.firma, f.urlQr, f.xmlFirmado,
            f.respuesta, hoy });
}

// Cuts by position: characters 0 to 9 are the date, 10 is the separator whatever it is, and 11 to
// 18 are the time. The two parse separately, so a bad time still leaves a valid date.
std::pair<QDate, QTime> RecepcionTBAI(const QString &recibido)
{
    const QString t = recibido.trimmed();
    return { QDate::fromString(t.left(10), QStringLiteral("dd-MM-yyyy")),
        QTime::fromString(t.mid(11, 8), QStringLiteral("HH:mm:ss")) };
}

Status GuardaRespuesta(Db &db, int departamento, const QString &serieFactura, int factura,
    const QString &serieTicket, int nTiquet, const QString &respuesta,
    const std::array<QString, 5> &c)
{
    // The reply's parts come by position: c[0] is the state, c[1] the reception stamp, c[2] the
    // description, c[3] and c[4] the validation code and its description. A date or hour that does
    // not parse is stored as NULL.
    const auto [fecha, hora] = RecepcionTBAI(c[1]);
    static const QString detalle
        = QStringLiteral("UPDATE TICKETBAI_DETALLE SET Fecha_recepcion = ?, Hora = ?, "
                         "RESPUESTA_TBAI = ?, ESTADO = ?, DESCRIPCION = ?, CODIGO_VALIDACION = ?, "
                         "DESCRIPCION_VALIDACION = ? WHERE DEPARTAMENTO = ? AND SerieFactura = ? "
                         "AND Factura = ?");
    // The lines are found by the ticket's series and number, which are passed apart from the
    // invoice's, and they take only the raw reply.
    static const QString lineas = QStringLiteral("UPDATE Tira SET RESPUESTA_TBAI = ? WHERE "
                                                 "Departamento = ? AND COALESCE(SerieTicket, '') "
                                                 "= ? AND N_Tiquet = ?");
    // Its commit does not wait for the disk: a reply lost with the server leaves the row queued
    // (ESTADO empty), as no reply does, and the queue sends the document again.
    return platform::writeUnsynced(db,
        { { detalle,
              { fecha.isValid() ? QVariant(fecha) : QVariant(),
                  hora.isValid() ? QVariant(hora) : QVariant(), respuesta, c[0], c[2], c[3], c[4],
                  departamento, serieFactura, factura } },
            { lineas, { respuesta, departamento, serieTicket, nTiquet } } });
}

Result<QString> CodigoPais(Db &db, const QString &nombre)
{
    // The name is searched trimmed and in capitals, so " francia " looks for "FRANCIA". A name
    // that is not found, or has no code, ends as "ES" and is not an error.
    auto r = db.scalar(QStringLiteral("SELECT CODISO2 FROM PAISES WHERE NOMBRE = ?"),
        { nombre.trimmed().toUpper() });
    if (!r.ok())
        return Result<QString>::failureOf(r);
    const QString codigo = r->toString().trimmed().toUpper();
    return codigo.isEmpty() ? QStringLiteral("ES") : codigo;
}

Result<DestinatarioTBAI> DestinatarioCliente(Db &db, int idCliente)
{
    auto r = db.first(QStringLiteral("SELECT NIF, Nombre, CPostal, Direccion, Pais FROM Clientes "
                                     "WHERE Idcliente = ?"),
        { idCliente });
    if (!r.ok())
        return Result<DestinatarioTBAI>::failureOf(r);
    DestinatarioTBAI d;
    QString pais = QStringLiteral("ESPAÑA");
    // An unknown customer is not a failure: the recipient keeps its texts empty and takes the
    // default country. A blank country in the row falls back to the same default.
    if (*r) {
        const QSqlRecord &f = **r;
        d.nif = f.value(0).toString().trimmed();
        d.nombre = f.value(1).toString().trimmed();
        d.codigoPostal = f.value(2).toString().trimmed();
        d.direccion = f.value(3).toString().trimmed();
        if (!f.value(4).toString().trimmed().isEmpty())
            pais = f.value(4).toString();
    }
    auto codigo = CodigoPais(db, pais);
    if (!codigo.ok())
        return Result<DestinatarioTBAI>::failureOf(codigo);
    d.pais = *codigo;
    return d;
}

} // namespace kuz::fiscal::ticketbai
