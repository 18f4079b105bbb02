/*
 * Turns a reply text and a document's figures into one upsert on VERIFACTU_ENVIOS, and reads the
 * stored rows back as records. The reply is parsed first, then its fields, the clock and the
 * caller's figures are laid out as positional values for one of two SQL texts that share the same
 * INSERT. That write is either handed to the connection as a deferred statement or returned to the
 * caller to send. The remaining functions set marks on a record, on ticket lines and on
 * VerifactuInit, or read them. No function here opens or commits a transaction, so work that takes
 * several statements depends on the caller's one to be undone as a whole.
 */
#include "fiscal/verifactu/RegistrosVerifactu.h"

#include "fiscal/verifactu/ApiVerifactu.h"
#include "platform/core/Clock.h"
#include "platform/text/Json.h"

#include <QSqlRecord>
#include <QVariant>

#include <limits>
#include <utility>

namespace kuz::fiscal::verifactu {

using platform::Db;
using platform::Result;
using platform::Status;

namespace {

// The reply's fields as text, unvalidated except for the waiting time; the issue date is parsed
// later, where a bad one can be replaced.
struct Respuesta
{
    QString csv, nifPresentador, timestamp, nombreRazon, estado, fechaExpedicion, tipoOperacion,
        refExterna, estadoRegistro, numSerie;
    int tiempoEspera = 0;
};

// Two cases give a usable result without a state from the reply: an empty text, which stands for
// "no answer yet", and an object without EstadoEnvio. Both become "Pending". Text that is not a
// JSON object is a failure, and its message quotes at most 200 characters of it.
Result<Respuesta> leeRespuesta(const QString &texto)
{
    Respuesta r;
    if (texto.isEmpty()) {
        r.estado = QLatin1String(kPendiente);
        return r;
    }
    const platform::ValorJSON v = platform::LeeJSON(texto);
    if (!v.isObject())
        return Result<Respuesta>::failure(
            QStringLiteral("La respuesta de Verifactu no es un objeto JSON: ") + texto.left(200));
    r.csv = v["CSV"].toString();
    r.nifPresentador = v["NIFPresentador"].toString();
    r.timestamp = v["TimestampPresentacion"].toString();
    r.nombreRazon = v["NombreRazon"].toString();
    r.estado = v["EstadoEnvio"].toString();
    r.fechaExpedicion = v["FechaExpedicionFactura"].toString();
    r.tipoOperacion = v["TipoOperacion"].toString();
    r.refExterna = v["RefExterna"].toString();
    r.estadoRegistro = v["EstadoRegistro"].toString();
    r.numSerie = v["NumSerieFactura"].toString();
    // Keeps the wait within 0 to 32767, the range of a 16-bit integer. A reply of 60 gives 60,
    // while 40000, -1 or a text that is not a number gives 0 instead of failing the whole reply.
    bool ok = false;
    const qint64 espera = v["TiempoEsperaEnvio"].toLongLong(&ok);
    r.tiempoEspera
        = ok && espera >= 0 && espera <= std::numeric_limits<qint16>::max() ? int(espera) : 0;
    if (r.estado.isEmpty())
        r.estado = QLatin1String(kPendiente);
    return r;
}

// An invalid date becomes a typed null, which Qt binds as SQL NULL. The upsert's COALESCE relies
// on this: a column left NULL can still be filled by a later write.
QVariant fechaONula(QDate d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

// Columns every form inserts, in this order.
const QString kInsert = QStringLiteral(
    "INSERT INTO VERIFACTU_ENVIOS (departamento, Factura, Fecha_Expedicion, Hora, TipoOperacion, "
    "CSV, EstadoEnvio, EstadoRegistro, RefExterna, NIFPresentador, TimestampPresentacion, "
    "NombreRazon, NifEmisor, ProjectHash, PropertyHash, TiempoEsperaEnvio, UrlValidate, TaxRate, "
    "TaxBase, TaxAmount, jsonSend, jsonResponse, jsonResponseValidateQR, SerieTicket, N_Tiquet, "
    "FechaFactura, FacturaAnulada, FechaFacturaAnulada) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, '', ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?) ON CONFLICT (departamento, Factura) DO "
    "UPDATE SET Hora = excluded.Hora, TipoOperacion = excluded.TipoOperacion, CSV = excluded.CSV, "
    "EstadoEnvio = CASE WHEN VERIFACTU_ENVIOS.EstadoEnvio = 'Correcto' THEN 'Correcto' ELSE ? "
    "END, EstadoRegistro = excluded.EstadoRegistro, RefExterna = excluded.RefExterna, "
    "NIFPresentador = excluded.NIFPresentador, TimestampPresentacion = "
    "excluded.TimestampPresentacion, NombreRazon = excluded.NombreRazon, NifEmisor = '', "
    "ProjectHash = excluded.ProjectHash, PropertyHash = excluded.PropertyHash, TiempoEsperaEnvio "
    "= excluded.TiempoEsperaEnvio, UrlValidate = excluded.UrlValidate, SerieTicket = "
    "COALESCE(VERIFACTU_ENVIOS.SerieTicket, excluded.SerieTicket), N_Tiquet = "
    "COALESCE(VERIFACTU_ENVIOS.N_Tiquet, excluded.N_Tiquet), FechaFactura = "
    "COALESCE(VERIFACTU_ENVIOS.FechaFactura, excluded.FechaFactura), FacturaAnulada = "
    "COALESCE(VERIFACTU_ENVIOS.FacturaAnulada, excluded.FacturaAnulada), FechaFacturaAnulada = "
    "COALESCE(VERIFACTU_ENVIOS.FechaFacturaAnulada, excluded.FechaFacturaAnulada), ");

// The two endings of the upsert, which decide what an existing row gets. This one refreshes the
// figures and adds no placeholders; kRespuesta leaves the figures alone and adds three, for the
// issue date, jsonResponse and NumSerieFactura. Both are built from kInsert when the program
// starts, and initialisation follows the order of definition, so kInsert has to stay above them.
const QString kConCifras = kInsert
    + QStringLiteral("Fecha_Expedicion = excluded.Fecha_Expedicion, TaxRate = excluded.TaxRate, "
                     "TaxBase = excluded.TaxBase, TaxAmount = excluded.TaxAmount");
const QString kRespuesta = kInsert
    + QStringLiteral("Fecha_Expedicion = ?, jsonResponse = ?, jsonResponseValidateQR = "
                     "excluded.jsonResponseValidateQR, NumSerieFactura = ?");

} // namespace

// The CSV comes from parsing the reply and not from the database, so it is known before the
// deferred statement has run. A reply that cannot be parsed ends here with nothing queued.
Result<QString> GrabaEnvioVerifactu(Db &db, const QString &projectHash, const QString &propertyHash,
    const QString &respuesta, int departamento, const QString &factura, const QString &urlValidate,
    double taxRate, double taxBase, double taxAmount, bool conCifras, const QString &jsonSend,
    const QString &jsonResponse, const QString &jsonResponseValidateQR,
    const DocumentoEnvio &documento)
{
    auto e = EscrituraEnvioVerifactu(projectHash, propertyHash, respuesta, departamento, factura,
        urlValidate, taxRate, taxBase, taxAmount, conCifras, jsonSend, jsonResponse,
        jsonResponseValidateQR, documento);
    if (!e.ok())
        return Result<QString>::failureOf(e);
    if (const Status st = db.deferExec(e->escritura.sql, e->escritura.params); !st.ok())
        return Result<QString>::failureOf(st);
    return e->csv;
}

// Needs no connection: it builds the statement and its values, for a caller that sends the write
// by its own route. It does read the clock, so the stored date and hour are those of this call and
// not of the moment the write is sent.
Result<EscrituraEnvio> EscrituraEnvioVerifactu(const QString &projectHash,
    const QString &propertyHash, const QString &respuesta, int departamento, const QString &factura,
    const QString &urlValidate, double taxRate, double taxBase, double taxAmount, bool conCifras,
    const QString &jsonSend, const QString &jsonResponse, const QString &jsonResponseValidateQR,
    const DocumentoEnvio &documento)
{
    auto r = leeRespuesta(respuesta);
    if (!r.ok())
        return Result<EscrituraEnvio>::failureOf(r);
    // A single clock reading supplies both the date and the hour, so a call around midnight cannot
    // store one day with the other day's time.
    const QDateTime ahora = platform::Clock::now();
    const QDate hoy = ahora.date();
    // The order must match the placeholders: 26 values for the INSERT, then r->estado for the ELSE
    // of the EstadoEnvio CASE. A reply of "Correcto" therefore inserts a new row as "Pending" but
    // turns an existing "Pending" row into "Correcto", and a later write with an empty reply
    // leaves it "Correcto". Number 0 is stored as NULL, so a later write can supply it.
    // FechaFactura falls back to today, and once stored it is kept by COALESCE even if a later
    // call brings another date.
    QVariantList v { departamento, factura, hoy, ahora.time(), r->tipoOperacion, r->csv,
        QLatin1String(kPendiente), r->estadoRegistro, r->refExterna, r->nifPresentador,
        r->timestamp, r->nombreRazon, projectHash, propertyHash, r->tiempoEspera, urlValidate,
        taxRate, taxBase, taxAmount, jsonSend, jsonResponseValidateQR, documento.serie,
        documento.numero != 0 ? QVariant(documento.numero) : QVariant(QMetaType(QMetaType::Int)),
        fechaONula(documento.fecha.isValid() ? documento.fecha : hoy), documento.facturaAnulada,
        fechaONula(documento.fechaAnulada), r->estado };
    // The reply form takes the issue date from the reply, so "05-03-2025" is read as 5 March 2025.
    // With no date, or one that cannot be read, today is used; the unreadable one is logged and
    // does not fail the write, so the rest of the reply is still recorded.
    if (!conCifras) {
        QDate expedicion = hoy;
        if (!r->fechaExpedicion.isEmpty()) {
            const QDate leida = QDate::fromString(r->fechaExpedicion, QStringLiteral("dd-MM-yyyy"));
            if (leida.isValid())
                expedicion = leida;
            else
                LogVerifactuError(QLatin1String(kModuloCierre),
                    QStringLiteral("GrabaEnvioVerifactu"),
                    QStringLiteral("FechaExpedicionFactura no es una fecha: ")
                        + r->fechaExpedicion);
        }
        // Appended last, in the order of kRespuesta's extra placeholders. These belong to the
        // update branch, so they reach a row that already exists.
        v << expedicion << jsonResponse << r->numSerie;
    }
    return EscrituraEnvio { { conCifras ? kConCifras : kRespuesta, v }, r->csv };
}

// Once this state is stored, the upsert's CASE keeps it whatever a later write brings. The row
// count is not passed on, so a Factura without a record also gives success.
Status MarcaEnvioCorrecto(Db &db, int departamento, const QString &factura, const QString &url)
{
    auto r = db.exec(QStringLiteral("UPDATE VERIFACTU_ENVIOS SET EstadoEnvio = 'Correcto', "
                                    "EstadoRegistro = 'Correcto', TipoOperacion = 'Alta', "
                                    "UrlValidate = ? WHERE departamento = ? AND Factura = ?"),
        { url, departamento, factura });
    return r.ok() ? Status() : Status::failureOf(r);
}

// The upsert does not name Rechazado, so writing the record again leaves this mark in place.
Status MarcaEnvioRechazado(Db &db, int departamento, const QString &factura)
{
    auto r = db.exec(QStringLiteral("UPDATE VERIFACTU_ENVIOS SET Rechazado = 1 WHERE "
                                    "departamento = ? AND Factura = ?"),
        { departamento, factura });
    return r.ok() ? Status() : Status::failureOf(r);
}

namespace {

// The marks' statement on one of Tira and TiraZ, and its values.
std::pair<QString, QVariantList> marcas(
    const char *tabla, int departamento, const QString &serie, int numero, int ticketAbona)
{
    // The table's name comes from the callers' fixed pair, never from data.
    const QString t = QLatin1String(tabla);
    // Lines whose series is NULL are matched by an empty series, so both ways of storing "no
    // series" count as the same ticket.
    const QString donde = QStringLiteral(" WHERE Departamento = ? AND N_Tiquet = ? AND "
                                         "COALESCE(SerieTicket, '') = ?");
    // The series is bound twice, first for SET and last for WHERE. With ticketAbona 120, series
    // "A" and number 45 the values are 120, "A", department, 45, "A". Setting it also turns a NULL
    // series into the given one.
    if (ticketAbona > 0)
        return { QStringLiteral("UPDATE ") + t
                + QStringLiteral(" SET EnviadoVerifactu = 1, TicketAbona = ?, SerieTicket = ?")
                + donde,
            { ticketAbona, serie, departamento, numero, serie } };
    return { QStringLiteral("UPDATE ") + t + QStringLiteral(" SET EnviadoVerifactu = 1") + donde,
        { departamento, numero, serie } };
}

} // namespace

// Gives the lines marked in both tables together; 0 means that no line matched. If TiraZ fails,
// the marks already made in Tira stay until the caller rolls back.
Result<int> MarcaLineasVerifactu(
    Db &db, int departamento, const QString &serie, int numero, int ticketAbona)
{
    int total = 0;
    for (const char *tabla : { "Tira", "TiraZ" }) {
        const auto [sql, valores] = marcas(tabla, departamento, serie, numero, ticketAbona);
        auto r = db.exec(sql, valores);
        if (!r.ok())
            return r;
        total += *r;
    }
    return total;
}

QList<platform::UnsyncedWrite> EscriturasMarcaLineas(
    int departamento, const QString &serie, int numero, int ticketAbona)
{
    QList<platform::UnsyncedWrite> escrituras;
    for (const char *tabla : { "Tira", "TiraZ" }) {
        // Not const, unlike the loop in MarcaLineasVerifactu, so that the moves below really move
        // the text and the values instead of copying them.
        auto [sql, valores] = marcas(tabla, departamento, serie, numero, ticketAbona);
        escrituras.append({ std::move(sql), std::move(valores) });
    }
    return escrituras;
}

// A missing row, a NULL and a 0 all read as "not done".
Result<bool> IsBlockchainInitDone(Db &db)
{
    auto v = db.scalar(QStringLiteral("SELECT InitDone FROM VerifactuInit ORDER BY ID LIMIT 1"));
    if (!v.ok())
        return Result<bool>::failureOf(v);
    return v->isValid() && !v->isNull() && v->toInt() != 0;
}

// Updates without a WHERE, so the first row, which IsBlockchainInitDone reads, is covered whatever
// its ID. It inserts nothing: with an empty table it succeeds and the chain still reads as not
// done.
Status MarkBlockchainInitDone(Db &db, const QString &respuesta)
{
    auto r = db.exec(
        QStringLiteral("UPDATE VerifactuInit SET InitDone = 1, ResponseJson = ?"), { respuesta });
    return r.ok() ? Status() : Status::failureOf(r);
}

Result<QDateTime> ReadCertificateExpiry(Db &db)
{
    auto v = db.scalar(
        QStringLiteral("SELECT certificateExpiresAt FROM VerifactuInit ORDER BY ID LIMIT 1"));
    if (!v.ok())
        return Result<QDateTime>::failureOf(v);
    const QDateTime d = v->isValid() && !v->isNull() ? Db::toDateTime(*v) : QDateTime();
    // The result is a valid date in every successful case, also when the stored value gives none,
    // so a caller has to compare with the zero date and not test isValid().
    return d.isValid() ? d : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// Spaces around the argument are trimmed, while the stored PropertyCIF is compared as it is. Any
// row may match, not just the first.
Result<bool> ExistePropertyCIF(Db &db, const QString &cif)
{
    auto v = db.scalar(QStringLiteral("SELECT COUNT(*) FROM VerifactuInit WHERE PropertyCIF = ?"),
        { cif.trimmed() });
    if (!v.ok())
        return Result<bool>::failureOf(v);
    return v->toInt() > 0;
}

// Three outcomes to tell apart: a failure is a database error, an empty optional means there is no
// such record, and otherwise the record is given.
Result<std::optional<RegistroEnvio>> LeeRegistroEnvio(
    Db &db, int departamento, const QString &factura)
{
    using R = Result<std::optional<RegistroEnvio>>;
    auto f = db.first(
        QStringLiteral("SELECT departamento, Factura, Fecha_Expedicion, TaxRate, "
                       "TaxBase, TaxAmount, EstadoEnvio, UrlValidate, SerieTicket, "
                       "N_Tiquet, FechaFactura, FacturaAnulada, FechaFacturaAnulada, "
                       "CSV FROM VERIFACTU_ENVIOS WHERE departamento = ? AND Factura = ?"),
        { departamento, factura });
    if (!f.ok())
        return R::failureOf(f);
    if (!*f)
        return std::optional<RegistroEnvio>();
    // Columns are read by position, so a change to the SELECT list must be carried into these
    // indexes. sinRegistro keeps its false, since a row was found.
    const QSqlRecord &q = **f;
    RegistroEnvio r;
    r.departamento = q.value(0).toInt();
    r.factura = q.value(1).toString();
    r.fechaExpedicion = Db::toDate(q.value(2));
    r.taxRate = q.value(3).toDouble();
    r.taxBase = q.value(4).toDouble();
    r.taxAmount = q.value(5).toDouble();
    r.estadoEnvio = q.value(6).toString();
    r.urlValidate = q.value(7).toString();
    r.documento.serie = q.value(8).toString();
    r.documento.numero = q.value(9).toInt();
    r.documento.fecha = Db::toDate(q.value(10));
    r.documento.facturaAnulada = q.value(11).toString();
    r.documento.fechaAnulada = Db::toDate(q.value(12));
    r.csv = q.value(13).toString();
    return std::optional(r);
}

// The given SQL supplies just the keys and their order; each record is then fetched with a query
// of its own, so a list of 50 keys costs 51 reads. The first failed read discards what was
// gathered.
Result<std::vector<RegistroEnvio>> LeeRegistrosEnvio(
    Db &db, const QString &sql, const QVariantList &params)
{
    using R = Result<std::vector<RegistroEnvio>>;
    auto filas = db.query(sql, params);
    if (!filas.ok())
        return R::failureOf(filas);
    std::vector<RegistroEnvio> registros;
    for (const QSqlRecord &f : *filas) {
        auto r = LeeRegistroEnvio(db, f.value(0).toInt(), f.value(1).toString());
        if (!r.ok())
            return R::failureOf(r);
        // A listed key that has no record is skipped, so the result can be shorter than the list.
        if (*r)
            registros.push_back(**r);
    }
    return registros;
}

} // namespace kuz::fiscal::verifactu
