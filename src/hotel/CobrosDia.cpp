/*
 * Sends a department's unposted day payments to the cloud front office one at a time. For each row
 * PublicaCobrosDia looks up two codes of the payment form: the front code serves as the room whose
 * folio goes into the address, and the PMS code goes into the body. The result is true when the
 * rows are done, false with `fallo` filled when the request fails or is refused, and a failure
 * Result for a database, lookup or amount error. Rows marked before a stop stay marked, so a new
 * call resumes with the rest.
 */
#include "hotel/CobrosDia.h"

#include "data/lookups/FormasPago.h"
#include "data/tira/Operaciones.h"
#include "platform/core/Importe.h"
#include "platform/net/Http.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QJsonArray>
#include <QJsonDocument>

using kuz::platform::Db;
using kuz::platform::Importe;
using kuz::platform::Result;

namespace kuz::hotel {

Result<int> IdFolioHabitacionPMS(Db &db, const QString &habitacion)
{
    auto r = db.first(QStringLiteral("SELECT IDFOLIO FROM PMS_LOBHABIT WHERE HABITACION = ? AND "
                                     "ESTADO = 'O' ORDER BY HABITACION LIMIT 1"),
        { habitacion.trimmed() });
    if (!r.ok())
        return data::falloLimpio<Result<int>>(r);
    // No matching row and a null IDFOLIO both give 0; a database error comes back as a failure
    // instead, so 0 never stands for one.
    return r.value() && !r.value()->value(0).isNull() ? r.value()->value(0).toInt() : 0;
}

namespace {

// A JSON string, escaped.
QByteArray texto(const QString &s)
{
    // The string is serialised inside a one-element array and the two brackets are then cut off:
    // EUR becomes ["EUR"] and then "EUR", with its quotes kept.
    const QByteArray a = QJsonDocument(QJsonArray { s }).toJson(QJsonDocument::Compact);
    return a.mid(1, a.size() - 2);
}

// The body as the front office reads it: members in this order, on one line.
QByteArray cuerpo(const QString &importe, const QDate &fecha, const QString &moneda,
    const QString &codigoPago, const QString &descripcion)
{
    const QByteArray dia = texto(fecha.toString(QStringLiteral("yyyy-MM-dd")));
    // Each variable value passes through texto(), so a quote or backslash in a description cannot
    // break the JSON. It also means that the amount and the payment id travel as strings, while
    // the currency id is a bare number.
    return "{\"amount\":" + texto(importe) + ",\"postingDate\":" + dia
        + ",\"productionDate\":" + dia + ",\"currency\":{\"id\":1,\"code\":" + texto(moneda)
        + ",\"name\":\"Euro\"},\"payment\":{\"id\":" + texto(codigoPago)
        + ",\"name\":" + texto(descripcion) + "}}";
}

} // namespace

Result<bool> PublicaCobrosDia(Db &db, int departamento, const QDate &fecha, const QString &moneda,
    int esperaMs, FalloCobroDia &fallo)
{
    using R = Result<bool>;
    auto filas = db.query(QStringLiteral("SELECT ID, CODPAGO, DESCRIPCION, TOTAL_COBRO FROM "
                                         "PMS_COBROS_DIA WHERE DEPARTAMENTO = ? AND FECHA = ? "
                                         "AND PROCESADO = 0 ORDER BY ID"),
        { departamento, fecha });
    if (!filas.ok())
        return data::falloLimpio<R>(filas);
    for (const QSqlRecord &f : *filas) {
        const int codpago = f.value(1).toInt();
        const QString descripcion = f.value(2).toString().trimmed();
        auto importe = Importe::fromVariant(f.value(3), Importe());
        auto pms = data::CodigoPMSCloudFormaPago(departamento, codpago);
        auto front = data::CodigoFrontFormaPago(departamento, codpago);
        // Checked before the request is built, so a bad amount or a failed lookup stops the run
        // with this row neither sent nor marked.
        if (!importe.ok() || !pms.ok() || !front.ok())
            return R::failure(
                !importe.ok() ? importe.error() : (!pms.ok() ? pms.error() : front.error()));
        auto folio = IdFolioHabitacionPMS(db, *front);
        if (!folio.ok())
            return R::failureOf(folio);

        platform::HttpRequest peticion;
        peticion.method = platform::HttpRequest::Method::Post;
        peticion.url = terminal::Param.lURLServidorPMS + u'/' + terminal::lCodigoCadena
            + QStringLiteral("/property/") + terminal::lCodigoHotel + QStringLiteral("/folio/")
            + QString::number(*folio) + QStringLiteral("/payment");
        peticion.user = terminal::Param.lUserNameAuth;
        peticion.password = terminal::Param.lpasswordAuth;
        peticion.headers = { { "Content-Type", "application/json" } };
        // Up to 15 significant digits, with a point as decimal sign and no trailing zeros: 12.50
        // goes out as "12.5".
        peticion.body = cuerpo(
            QString::number(importe->toDouble(), 'g', 15), fecha, moneda, *pms, descripcion);
        // The connection wait is shortened to fit the total one, never lengthened: with `esperaMs`
        // at 3000, a default above 3000 drops to 3000 and a lower one stays.
        peticion.connectTimeoutMs = std::min(esperaMs, peticion.connectTimeoutMs);
        peticion.timeoutMs = esperaMs;
        const platform::HttpResponse r = platform::Http::send(peticion);
        // On this path and on the status check below the row keeps PROCESADO = 0, so the next call
        // sends it again.
        if (!r.transportOk) {
            fallo.codigo = QString::number(r.errorCode);
            fallo.aviso = QStringLiteral("No se ha podido enviar el cobro de %1 al Front Office "
                                         "(%2). No se ha realizado la Z.")
                              .arg(descripcion, r.error);
            return false;
        }
        // Only 200 counts as accepted; another success status such as 201 also ends the run as a
        // refusal.
        if (r.status != 200) {
            fallo.codigo = QString::number(r.status);
            fallo.aviso = QStringLiteral("El Front Office ha rechazado el cobro de %1 (HTTP %2). "
                                         "No se ha realizado la Z.")
                              .arg(descripcion)
                              .arg(r.status);
            return false;
        }
        // Accepted: marked now, so that a refusal of a later row never posts this one again.
        platform::Transaction t(db);
        // When the transaction could not begin, its error takes the place of the update's result,
        // so both cases leave through the one check below.
        auto marca = t.active()
            ? db.exec(QStringLiteral("UPDATE PMS_COBROS_DIA SET PROCESADO = 1 WHERE ID = ?"),
                { f.value(0) })
            : Result<int>::failure(t.error());
        if (!marca.ok())
            return data::falloLimpio<R>(marca);
        if (auto st = t.commit(); !st.ok())
            return data::falloLimpio<R>(st);
    }
    // Also reached when the query found no rows: having nothing to post counts as success.
    return true;
}

} // namespace kuz::hotel
