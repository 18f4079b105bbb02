/*
 * Writes staff arrivals and leavings to ControlPresencia, and reads the department and staff lists
 * and the code behind a chosen text. Registering checks its input, opens a transaction, reads the
 * latest row for that department, person, day and shift, and then updates or inserts according to
 * what it found. Refusals by rule come back as ResultadoPresencia values, while rejected input and
 * database errors come back as failures with a text. A change is kept only on the path that
 * reaches the commit.
 */
#include "data/menu/Presencia.h"

#include "platform/db/Db.h"
#include "terminal/Globals.h"

namespace kuz::data {

using platform::Db;
using platform::DbError;
using platform::DbErrorKind;
using platform::Result;

namespace {

const QString kEntrada = QStringLiteral("ENTRADA");
const QString kSalida = QStringLiteral("SALIDA");

// A leaving time of 00:00:00 is how the table marks a stay still open.
const QTime kSinSalida(0, 0, 0);

Result<ResultadoPresencia> fallo(const QString &motivo)
{
    return Result<ResultadoPresencia>::failure(motivo);
}

// What the user is told when a statement of the registration failed.
Result<ResultadoPresencia> falloBd(const Db &db, const QString &siNoHayError)
{
    // The error is taken from the connection and not from the failed Result, so call this straight
    // after the failing statement.
    const DbError &e = db.lastError();
    // A busy database gets its standard text alone, with no log entry and no prefix.
    if (e.kind == DbErrorKind::Busy)
        return fallo(DbError::userText(DbErrorKind::Busy));
    // The caller's text is the fallback for a failure that left no error on the connection.
    const QString detalle = e.kind == DbErrorKind::None ? siNoHayError : e.describe();
    qWarning("Control de presencia: %s", qPrintable(detalle));
    return fallo(QStringLiteral("No se ha podido registrar la presencia: ") + detalle);
}

// The open-stay index refused a second open row: another terminal got there first.
bool esEstanciaAbiertaDuplicada(const Db &db)
{
    const DbError &e = db.lastError();
    if (e.kind != DbErrorKind::Constraint)
        return false;
    // PostgreSQL reports a unique violation as code 23505; SQLite is recognised by its message,
    // "UNIQUE constraint failed". Other constraint errors give false and are reported as database
    // failures.
    return db.engine() == platform::Engine::PostgreSQL
        ? e.code == QLatin1String("23505")
        : e.text.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive);
}

// Texts and codes read from a list table: an empty value reads as "" or 0.
QString texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

Result<int> codigoPorTexto(const QString &sql, const QString &texto)
{
    // Blanks only, as the list shows them: a tab or a line break is part of the text.
    qsizetype inicio = 0, fin = texto.size();
    // For "  Ana " (six characters) inicio stops at 2 and fin at 5, so three characters are looked
    // up. With blanks only, inicio reaches fin and the second loop does not run.
    while (inicio < fin && texto.at(inicio) == u' ')
        ++inicio;
    while (fin > inicio && texto.at(fin - 1) == u' ')
        --fin;
    auto v = terminal::ConexionBD().scalar(sql, { texto.mid(inicio, fin - inicio) });
    if (!v.ok())
        return Result<int>::failure(v.error());
    return v->isNull() ? 0 : v->toInt();
}

} // namespace

Result<ResultadoPresencia> GrabaPresencia(int camarero, int departamento, const QDate &fecha,
    const QTime &hora, const QString &tipo, const QString &turno)
{
    return GrabaPresencia(terminal::ConexionBD(), camarero, departamento, fecha, hora, tipo, turno);
}

Result<ResultadoPresencia> GrabaPresencia(Db &db, int camarero, int departamento,
    const QDate &fecha, const QTime &hora, const QString &tipo, const QString &turno,
    const std::function<void()> &trasLeer)
{
    // The comparison is exact, and it must come first: the branch below treats whatever is not
    // SALIDA as an arrival.
    if (tipo != kEntrada && tipo != kSalida)
        return fallo(
            QStringLiteral("Tipo de registro desconocido: \"%1\" (ENTRADA o SALIDA)").arg(tipo));
    // Checked before momento is built, because an invalid QTime returns -1 for its hour, minute
    // and second.
    if (!fecha.isValid() || !hora.isValid())
        return fallo(QStringLiteral("La fecha o la hora del registro no son válidas."));
    // Stored to the second, so that the open-stay mark compares equal on both engines.
    const QTime momento(hora.hour(), hora.minute(), hora.second());

    // Never inside another owner's transaction: its rollback would undo this registration.
    if (db.inTransaction())
        return fallo(QStringLiteral("No se puede registrar la presencia: hay una operación en "
                                    "curso en la base de datos. Vuelva a intentarlo."));
    platform::Transaction t(db);
    if (!t.active())
        return falloBd(db, t.error());
    // The latest arrival decides, and the higher key wins between equal times. With stays from
    // 09:00 and 16:00, a leaving at 20:00 goes to the 16:00 row.
    auto ultima = db.first(
        QStringLiteral("SELECT PK_Presencia, HoraSalida FROM ControlPresencia "
                       "WHERE FK_Departamento = ? AND FK_Camarero = ? AND Fecha = ? AND Turno = ? "
                       "ORDER BY HoraEntrada DESC, PK_Presencia DESC LIMIT 1"),
        { departamento, camarero, fecha, turno });
    if (!ultima.ok())
        return falloBd(db, ultima.error());
    if (trasLeer)
        trasLeer();

    const std::optional<QSqlRecord> &fila = ultima.value();
    if (tipo == kSalida) {
        if (!fila)
            return ResultadoPresencia::SinEntrada;
        auto n = db.exec(
            QStringLiteral("UPDATE ControlPresencia SET HoraSalida = ? WHERE PK_Presencia = ?"),
            { momento, fila->value(0) });
        if (!n.ok())
            return falloBd(db, n.error());
    } else {
        // Only the latest stay is tested: after 09:00 to 13:00 an arrival at 16:00 reads 13:00
        // here and goes on to insert a second row.
        if (fila && Db::toTime(fila->value(1)) == kSinSalida)
            return ResultadoPresencia::YaRegistrado;
        auto n = db.exec(QStringLiteral("INSERT INTO ControlPresencia (FK_Departamento, "
                                        "FK_Camarero, Fecha, HoraEntrada, HoraSalida, Turno) "
                                        "VALUES (?, ?, ?, ?, ?, ?)"),
            { departamento, camarero, fecha, momento, kSinSalida, turno });
        // Two terminals can both pass the test above before either row is visible to the other;
        // the index then refuses the later insert, which is answered like an arrival found open.
        if (!n.ok()) {
            if (esEstanciaAbiertaDuplicada(db))
                return ResultadoPresencia::YaRegistrado; // rolled back on the way out
            return falloBd(db, n.error());
        }
    }
    // A commit can still fail, so Registrado is returned only after it succeeds.
    const platform::Status hecho = t.commit();
    if (!hecho.ok())
        return falloBd(db, hecho.error());
    return ResultadoPresencia::Registrado;
}

Result<std::vector<DepartamentoPresencia>> DepartamentosPresencia()
{
    auto filas = terminal::ConexionBD().query(QStringLiteral(
        "SELECT IdDepartamento, Descripcion FROM Departamentos ORDER BY IdDepartamento"));
    if (!filas.ok())
        return Result<std::vector<DepartamentoPresencia>>::failure(filas.error());
    std::vector<DepartamentoPresencia> out;
    out.reserve(size_t(filas->size()));
    // A department with a Null description stays in the list with an empty text.
    for (const QSqlRecord &r : filas.value())
        out.push_back({ r.value(0).toInt(), texto(r.value(1)) });
    return out;
}

Result<QStringList> NombresPersonal()
{
    // An empty name sorts first on both engines (they place Nulls apart).
    auto filas = terminal::ConexionBD().query(
        QStringLiteral("SELECT Nombre FROM Personal ORDER BY COALESCE(Nombre, ''), IdCodPersonal"));
    if (!filas.ok())
        return Result<QStringList>::failure(filas.error());
    QStringList out;
    out.reserve(filas->size());
    // Names are not made unique: two people sharing one give two entries, and
    // CodigoPersonalPorNombre answers both with the lower code.
    for (const QSqlRecord &r : filas.value())
        out << texto(r.value(0));
    return out;
}

Result<int> CodigoDepartamentoPorDescripcion(const QString &texto)
{
    return codigoPorTexto(QStringLiteral("SELECT IdDepartamento FROM Departamentos "
                                         "WHERE Descripcion = ? ORDER BY IdDepartamento LIMIT 1"),
        texto);
}

Result<int> CodigoPersonalPorNombre(const QString &texto)
{
    return codigoPorTexto(QStringLiteral("SELECT IdCodPersonal FROM Personal "
                                         "WHERE Nombre = ? ORDER BY IdCodPersonal LIMIT 1"),
        texto);
}

} // namespace kuz::data
