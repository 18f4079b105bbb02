/*
 * Records cancellations in DocumentosAnulados in two writes that share the caller's transaction:
 * ReclamaAnulacion inserts the row with no cancelling number, and AnotaAnulacion fills in that
 * number and its series once they are known. The two lookups read the same table from opposite
 * ends, one by the cancelled document's number and the other by the cancelling document's.
 * CompruebaAnulable joins them for an early answer but holds nothing, so the claim's insert is
 * what finally decides between terminals.
 */
#include "charging/anulacion/DocumentosAnulados.h"

#include "platform/core/Clock.h"

namespace kuz::charging {

using data::ClaveDocumento;
using platform::Clock;
using platform::Db;
using platform::Result;
using platform::Status;

QChar TipoDocumentoAnulado(const ClaveDocumento &clave)
{
    return clave.esAlbaran() ? u'A' : u'T';
}

namespace {

// The key values in the order the statements bind them: department, kind, number. Ticket 120 of
// department 3 gives 3, "T", 120. Callers put their own values before or after these to match
// their placeholders.
QVariantList documento(const ClaveDocumento &clave)
{
    return { clave.departamento, QString(TipoDocumentoAnulado(clave)), clave.numero() };
}

} // namespace

Result<bool> DocumentoYaAnulado(Db &db, const ClaveDocumento &clave)
{
    auto r = db.first(QStringLiteral("SELECT 1 FROM DocumentosAnulados WHERE Departamento = ? "
                                     "AND TipoDocumento = ? AND Numero = ?"),
        documento(clave));
    if (!r.ok())
        return Result<bool>::failureOf(r);
    return r->has_value();
}

// The document's own number is compared with NumeroAnulacion, so a claim still without one matches
// nothing. COALESCE makes a row noted without a series compare as an empty one.
Result<bool> EsDocumentoDeAnulacion(Db &db, const ClaveDocumento &clave)
{
    // A credit note shares its number with tickets of another series: the series tells them
    // apart.
    auto r = db.first(QStringLiteral("SELECT 1 FROM DocumentosAnulados WHERE Departamento = ? "
                                     "AND TipoDocumento = ? AND NumeroAnulacion = ? AND "
                                     "COALESCE(SerieAnulacion, '') = ?"),
        documento(clave) << clave.serie);
    if (!r.ok())
        return Result<bool>::failureOf(r);
    return r->has_value();
}

Status CompruebaAnulable(Db &db, const ClaveDocumento &clave)
{
    auto anulacion = EsDocumentoDeAnulacion(db, clave);
    if (!anulacion.ok())
        return Status::failureOf(anulacion);
    // Tested first, so a document that is both cancelling and cancelled gets this notice.
    if (*anulacion)
        return Status::failure(kDocumentoDeAnulacion);
    auto anulado = DocumentoYaAnulado(db, clave);
    if (!anulado.ok())
        return Status::failureOf(anulado);
    if (*anulado)
        return Status::failure(kDocumentoYaAnulado);
    return {};
}

Result<bool> ReclamaAnulacion(Db &db, const ClaveDocumento &clave, int camarero)
{
    Q_ASSERT(db.inTransaction());
    // Outside a transaction the claim would outlive a failed cancellation.
    if (!db.inTransaction())
        return Result<bool>::failure(kTituloErrorAnulacion);
    auto anulacion = EsDocumentoDeAnulacion(db, clave);
    if (!anulacion.ok())
        return anulacion;
    if (*anulacion)
        return Result<bool>::failure(kDocumentoDeAnulacion);
    // Another connection's claim of the same document, not yet committed, holds this insert
    // until it ends (within the lock wait): committed, nothing goes in; rolled back, this one does.
    const QDateTime ahora = Clock::now();
    auto r = db.exec(QStringLiteral("INSERT INTO DocumentosAnulados (Departamento, TipoDocumento, "
                                    "Numero, Fecha, Hora, Camarero) VALUES (?, ?, ?, ?, ?, ?) "
                                    "ON CONFLICT (Departamento, TipoDocumento, Numero) DO NOTHING"),
        documento(clave) << ahora.date() << ahora.time() << camarero);
    if (!r.ok())
        return Result<bool>::failureOf(r);
    // A key already held inserts 0 rows, so a duplicate comes back as false and not as a failure.
    return *r == 1;
}

Status AnotaAnulacion(
    Db &db, const ClaveDocumento &clave, int numeroAnulacion, const QString &serieAnulacion)
{
    Q_ASSERT(db.inTransaction());
    if (!db.inTransaction())
        return Status::failure(kTituloErrorAnulacion);
    // The IS NULL condition lets a claim take its number once: a second call, or one with no
    // claim, changes 0 rows and fails below.
    auto r = db.exec(QStringLiteral("UPDATE DocumentosAnulados SET NumeroAnulacion = ?, "
                                    "SerieAnulacion = ? WHERE Departamento = ? AND "
                                    "TipoDocumento = ? AND Numero = ? AND NumeroAnulacion IS NULL"),
        QVariantList { numeroAnulacion, serieAnulacion } + documento(clave));
    if (!r.ok())
        return Status::failureOf(r);
    if (*r != 1)
        return Status::failure(
            QStringLiteral("La anulación del documento %1 no está reclamada").arg(clave.numero()));
    return {};
}

} // namespace kuz::charging
