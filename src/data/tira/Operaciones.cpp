/*
 * Writes staff operations into Operaciones_Usuarios and handled failures into OperacionesErrores.
 * For an operation, the name is first mapped to a Forma; that choice decides how far one value
 * list is extended and which INSERT receives it, so the lists and the SQL texts have to stay in
 * the same column order. Deleting a whole table takes another path, which reads the table's open
 * lines from cTiraAbierta and inserts one row for each. The caller's transaction decides how rows
 * are sent: a single operation is deferred inside one, while the line-by-line log runs each
 * statement under a savepoint.
 */
#include "data/tira/Operaciones.h"

#include "platform/core/Clock.h"
#include "platform/forms/Modal.h"

#include <QDateTime>
#include <QHash>
#include <QMessageBox>
#include <QSqlRecord>
#include <QVariantList>

namespace kuz::data {

using platform::Clock;
using platform::Db;
using platform::Status;

// Apostrophes go before the trim, so blanks they enclosed at the ends go too: "' x '" becomes "x".
// Cleaning an already cleaned text changes nothing, so a description may pass through here twice.
QString limpiaDescripcionError(const QString &descripcion)
{
    QString limpia = descripcion;
    limpia.remove(u'\'');
    return limpia.trimmed();
}

Status registraErrorOperacion(
    Db &db, const QString &codigo, const QString &descripcion, int ticket, int albaran)
{
    // One reading of the clock supplies both date and time, so the pair cannot straddle midnight.
    const QDateTime ahora = Clock::now();
    auto r = db.exec(QStringLiteral("INSERT INTO OperacionesErrores (CodigoError, Descripcion, "
                                    "Ticket, Albaran, Fecha, Hora) VALUES (?, ?, ?, ?, ?, ?)"),
        { codigo.left(20), limpiaDescripcionError(descripcion).left(150), ticket, albaran,
            ahora.date(), ahora.time() });
    if (!r.ok())
        return Status::failureOf(r);
    return {};
}

// ---- Operation log area ----

namespace {

// The columns each operation writes, in the order of the log's columns.
enum class Forma {
    // Result for a name that matches nothing; RegistraOperacion then succeeds without writing.
    Ninguna,
    Cajon, // the first seven: date to table (Total 1)
    Once, // the first eleven: all but Descripcion
    Doce, // all twelve
    Rectificacion, // the first eleven with Ticket 0
    BorradoDeMesa, // one row per line of the table
    Comensales, // the first seven and Ticket, the covers as Total
};

// Matching is exact and case-sensitive. The product prefixes include the colon and the blank, so
// "ALTA ARTICULO" alone matches nothing, whereas "CAMBIO" followed by anything is found under the
// one key "CAMBIO".
Forma formaDe(const QString &operacion)
{
    // The catalogue's product operations carry the product and family after the name.
    static const QLatin1String articulos[] = { QLatin1String("ALTA ARTICULO: "),
        QLatin1String("MODIFICADO ARTICULO: "), QLatin1String("BORRADO ARTICULO: ") };
    for (const QLatin1String &prefijo : articulos) {
        if (operacion.startsWith(prefijo))
            return Forma::Cajon;
    }
    // Table moves carry the tables in the name and match on its first six letters.
    const QString clave
        = operacion.startsWith(QLatin1String("CAMBIO")) ? QStringLiteral("CAMBIO") : operacion;
    static const QHash<QString, Forma> formas = {
        { QStringLiteral("APERTURA CAJON"), Forma::Cajon },
        { QStringLiteral("ANULA COCINA"), Forma::Doce },
        { QStringLiteral("RECTIFICACION LINEA"), Forma::Rectificacion },
        { QStringLiteral("BORRADO DE MESA"), Forma::BorradoDeMesa },
        { QStringLiteral("ANULACION LINEA"), Forma::Once },
        { QStringLiteral("ANULACION MESA"), Forma::Once },
        { QStringLiteral("ANULACION TICKET"), Forma::Once },
        { QStringLiteral("MODIFICACION TICKET"), Forma::Once },
        { QStringLiteral("MODIFICACION PAX MESA CERRADA"), Forma::Comensales },
        { QStringLiteral("REPORT X"), Forma::Once },
        { QStringLiteral("REPORT Z"), Forma::Once },
        { QStringLiteral("CAMBIO"), Forma::Once },
    };
    return formas.value(clave, Forma::Ninguna);
}

// The placeholders of this and the next three statements follow the order in which
// RegistraOperacion appends its values; a column added or moved here must be moved there as well.
// RegistraLineasMesa also fills the twelve-column one.
const QString &sqlCajon()
{
    static const QString sql = QStringLiteral(
        "INSERT INTO Operaciones_Usuarios (Fecha, Hora, Operacion, Total, Departamento, "
        "Camarero, Mesa) VALUES (?, ?, ?, ?, ?, ?, ?)");
    return sql;
}

const QString &sqlOnce()
{
    static const QString sql = QStringLiteral(
        "INSERT INTO Operaciones_Usuarios (Fecha, Hora, Operacion, Total, Departamento, "
        "Camarero, Mesa, Articulo, Familia, Unidades, Ticket) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    return sql;
}

const QString &sqlDoce()
{
    static const QString sql = QStringLiteral(
        "INSERT INTO Operaciones_Usuarios (Fecha, Hora, Operacion, Total, Departamento, "
        "Camarero, Mesa, Articulo, Familia, Unidades, Ticket, Descripcion) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    return sql;
}

const QString &sqlComensales()
{
    static const QString sql = QStringLiteral(
        "INSERT INTO Operaciones_Usuarios (Fecha, Hora, Operacion, Total, Departamento, "
        "Camarero, Mesa, Ticket) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    return sql;
}

// The box the deletion shows when its log cannot be written; the deletion goes on.
Status avisaFallo(const Status &fallo)
{
    platform::Modal::msgBox(fallo.error(), QStringLiteral("Error revise la BBDD, falta un campo"),
        QMessageBox::Critical);
    return fallo;
}

} // namespace

Status RegistraOperacion(Db &db, int camarero, int departamento, const QString &operacion,
    const QString &mesa, int articulo, int familia, double unidades, int ticket,
    const QString &descripcion)
{
    // The form is settled before anything is built, so an unknown name costs no statement and a
    // table deletion is handed over whole, ignoring the article, units, ticket and description
    // arguments.
    const Forma forma = formaDe(operacion);
    if (forma == Forma::Ninguna)
        return {};
    if (forma == Forma::BorradoDeMesa)
        return RegistraLineasMesa(db, departamento, mesa, camarero, operacion);

    const QDateTime ahora = Clock::now();
    // The seven values shared by the remaining forms. Total sits at index 3 and starts as 1; the
    // covers form overwrites it below.
    QVariantList valores
        = { ahora.date(), ahora.time(), operacion, 1, departamento, camarero, mesa };
    const QString *sql = &sqlCajon();
    if (forma == Forma::Comensales) {
        // The conversion drops any fraction: 4.0 units are logged as Total 4.
        valores[3] = int(unidades);
        valores << ticket;
        sql = &sqlComensales();
    } else if (forma != Forma::Cajon) {
        // Brings the list from seven to eleven values. A line rectification logs Ticket 0 whatever
        // number the caller passed.
        valores << articulo << familia << unidades << (forma == Forma::Rectificacion ? 0 : ticket);
        sql = &sqlOnce();
    }
    // Extends the branch above instead of replacing it: "ANULA COCINA" has already gained its four
    // values there, so the description becomes the twelfth and the statement is switched to match.
    if (forma == Forma::Doce) {
        valores << descripcion;
        sql = &sqlDoce();
    }
    // Inside its owner's transaction the row goes to the server with the owner's next statement
    // or its commit, whose failure then rolls it all back.
    if (db.inTransaction())
        return db.deferExec(*sql, valores);
    auto r = db.exec(*sql, valores);
    if (!r.ok())
        return falloLimpio<Status>(r);
    return {};
}

Status RegistraLineasMesa(
    Db &db, int departamento, const QString &mesa, int camarero, const QString &operacion)
{
    // A null list means every line of the table.
    return RegistraLineasMesa(db, departamento, mesa, camarero, operacion, nullptr);
}

Status RegistraLineasMesa(Db &db, int departamento, const QString &mesa, int camarero,
    const QString &operacion, const std::vector<qint64> *ids)
{
    // Inside the owner's transaction every statement runs under a savepoint of its own: a
    // failure then leaves the transaction usable on PostgreSQL and keeps the rows written.
    const bool enTransaccion = db.inTransaction();
    // Runs one step and returns its Status. With no transaction open the step runs bare; otherwise
    // its savepoint is released on success and rolled back on failure, undoing that step alone,
    // and the step's own failure is what comes back.
    auto protegido = [&](auto &&paso) -> Status {
        if (!enTransaccion)
            return paso();
        platform::Savepoint sp(db, QStringLiteral("registra_lineas_mesa"));
        if (!sp.active())
            return Status::failure(limpiaDescripcionError(sp.error()), db.lastError().code);
        Status s = paso();
        if (!s.ok()) {
            sp.rollback();
            return s;
        }
        Status liberado = sp.release();
        if (!liberado.ok())
            return Status::failure(limpiaDescripcionError(liberado.error()), liberado.code());
        return {};
    };

    platform::Rows lineas;
    Status leido = protegido([&]() -> Status {
        QString sql
            = QStringLiteral("SELECT codigo, idcategoria, Unidades, Desc2 FROM cTiraAbierta "
                             "WHERE Departamento = ? AND Mesa = ?");
        QVariantList valores { departamento, mesa };
        // The test is on the pointer, not on the content: an empty list still adds the filter. Its
        // value is appended third because its condition follows those on Departamento and Mesa.
        if (ids) {
            sql += QStringLiteral(" AND ID IN (%1)").arg(db.keysSelect());
            valores << db.keysValue(*ids);
        }
        auto r = db.query(sql + QStringLiteral(" ORDER BY Secuencia"), valores);
        if (!r.ok())
            return falloLimpio<Status>(r);
        // Moved out because the query result ends with the lambda, while the loop below still
        // needs the rows.
        lineas = std::move(r.value());
        return {};
    });
    if (!leido.ok())
        return avisaFallo(leido);

    // Read once, so the rows of one deletion carry the same date and time.
    const QDateTime ahora = Clock::now();
    // A table without lines skips the loop and counts as success.
    for (const QSqlRecord &linea : lineas) {
        const QVariant desc2 = linea.value(3);
        // Only Null stops the log; an empty description is written as it is. Lines earlier in
        // Secuencia order have been inserted by then.
        if (desc2.isNull())
            return avisaFallo(Status::failure(
                QStringLiteral("La línea del artículo %1 de la mesa %2 no tiene descripción "
                               "(Desc2 es Null)")
                    .arg(linea.value(0).toString(), mesa)));
        QString descripcion = desc2.toString();
        // Here the apostrophe is replaced, not removed as in error texts: "Pa d'all" is logged as
        // "Pa d/all".
        descripcion.replace(u'\'', u'/');
        Status escrito = protegido([&]() -> Status {
            // Total is 1 and Ticket 0 on each row; the line's own quantity goes to Unidades.
            auto r = db.exec(sqlDoce(),
                { ahora.date(), ahora.time(), operacion, 1, departamento, camarero, mesa,
                    linea.value(0).toInt(), linea.value(1).toInt(), linea.value(2).toDouble(), 0,
                    descripcion });
            if (!r.ok())
                return falloLimpio<Status>(r);
            return {};
        });
        if (!escrito.ok())
            return avisaFallo(escrito);
    }
    return {};
}

} // namespace kuz::data
