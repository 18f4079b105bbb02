/*
 * Locks, moves and renumbers the rows of TiraAbierta that belong to a table, which is a department
 * plus a table code. The locking reads hand back row IDs, conDependientes widens a choice of IDs
 * to the lines hanging from them, and moveLines takes such IDs and rewrites table and number in
 * one UPDATE. Everything turns on Secuencia, where kSecuenciaServicio is reserved for the
 * service-charge line and is stepped over when other lines are numbered. moveLines and renumber
 * refuse to run without an open transaction, and moveLines retries inside savepoints so that a
 * number clash does not cost the caller its earlier work.
 */
#include "data/tira/MueveLineas.h"

#include "data/tira/LineaTira.h"

#include <QThread>

#include <algorithm>

namespace kuz::data {

using platform::Db;
using platform::Engine;
using platform::Result;
using platform::Savepoint;
using platform::Status;

namespace {

// As the booking insert: after this many numberings lost to other terminals, the move gives up.
constexpr int kIntentosNumeracion = 50;

// The pair renumber needs: the row to update and the number it holds now, so that rows already in
// place can be skipped.
struct LineaNumerada
{
    qint64 id = 0;
    int secuencia = 0;
};

// The table's lines in number order, as the caller's transaction sees them.
Result<std::vector<LineaNumerada>> lineasDeMesa(Db &db, const MesaDeLineas &m)
{
    const QString sql = QStringLiteral("SELECT ID, Secuencia FROM TiraAbierta WHERE "
                                       "Departamento = ? AND Mesa = ? ORDER BY Secuencia, ID");
    std::vector<LineaNumerada> lineas;
    auto st = db.visit(sql, { m.departamento, m.mesa }, [&](const platform::RowView &f) {
        lineas.push_back({ f.value(0).toLongLong(), f.value(1).toInt() });
        return true;
    });
    if (!st.ok())
        return Result<std::vector<LineaNumerada>>::failureOf(st);
    return lineas;
}

// Strict order by department, then by table code compared as text, so "10" comes before "9". It
// only has to be the same for every caller, not numeric.
bool antes(const MesaDeLineas &a, const MesaDeLineas &b)
{
    if (a.departamento != b.departamento)
        return a.departamento < b.departamento;
    return a.mesa < b.mesa;
}

// Steps over the reserved number: 98 stays 98, 99 becomes 100.
int siguienteLibre(int n)
{
    return n == kSecuenciaServicio ? n + 1 : n;
}

} // namespace

// The tables are locked in the order antes gives, whichever way round the caller names them, and
// the two lists are swapped back at the end so that the first is always that of `a`.
Result<std::pair<std::vector<LineaBloqueada>, std::vector<LineaBloqueada>>> bloqueaLineasMesas(
    Db &db, const MesaDeLineas &a, const MesaDeLineas &b)
{
    using R = Result<std::pair<std::vector<LineaBloqueada>, std::vector<LineaBloqueada>>>;
    // Negating antes(b, a) also puts `a` first when both are the same table. With a = (2, "5") and
    // b = (1, "9") it is false, so b's lines are locked first.
    const bool primeroA = !antes(b, a);
    const MesaDeLineas &p = primeroA ? a : b;
    const MesaDeLineas &q = primeroA ? b : a;
    // One statement holds both: its rows are locked in the order it returns them, the first
    // table's before the second's.
    QString sql = QStringLiteral(
        "SELECT ID, Secuencia, Departamento, Mesa, Edo, N_Tiquet, Comensales, Camarero, "
        "nMesaOrden, Habitacion FROM TiraAbierta WHERE (Departamento = ? AND Mesa = ?) OR "
        "(Departamento = ? AND Mesa = ?) ORDER BY CASE WHEN Departamento = ? AND Mesa = ? THEN 0 "
        "ELSE 1 END, Secuencia, ID");
    if (db.engine() == Engine::PostgreSQL)
        sql += QStringLiteral(" FOR UPDATE");
    std::vector<LineaBloqueada> primeras, segundas;
    // The first four values fill the WHERE; the last two repeat the first table for the CASE that
    // sorts its rows ahead.
    auto st
        = db.visit(sql, { p.departamento, p.mesa, q.departamento, q.mesa, p.departamento, p.mesa },
            [&](const platform::RowView &f) {
                LineaBloqueada l;
                l.id = f.value(0).toLongLong();
                l.secuencia = f.value(1).toInt();
                l.edo = f.value(4);
                l.nTiquet = f.value(5);
                l.comensales = f.value(6);
                l.camarero = f.value(7);
                l.nMesaOrden = f.value(8);
                l.habitacion = f.value(9);
                // The row's own department and table code decide its list. When both arguments
                // name the same table, every row lands in `primeras`.
                const bool deP
                    = f.value(2).toInt() == p.departamento && f.value(3).toString() == p.mesa;
                (deP ? primeras : segundas).push_back(std::move(l));
                return true;
            });
    if (!st.ok())
        return R::failureOf(st);
    // The OR returns a row once even if both sides match it, so for a single table the second list
    // has to be copied from the first.
    if (a.departamento == b.departamento && a.mesa == b.mesa)
        segundas = primeras;
    return primeroA ? std::pair { std::move(primeras), std::move(segundas) }
                    : std::pair { std::move(segundas), std::move(primeras) };
}

Result<std::pair<std::vector<qint64>, std::vector<qint64>>> bloqueaMesas(
    Db &db, const MesaDeLineas &a, const MesaDeLineas &b)
{
    using R = Result<std::pair<std::vector<qint64>, std::vector<qint64>>>;
    auto lineas = bloqueaLineasMesas(db, a, b);
    if (!lineas.ok())
        return R::failureOf(lineas);
    const auto ids = [](const std::vector<LineaBloqueada> &v) {
        std::vector<qint64> r;
        r.reserve(v.size());
        for (const LineaBloqueada &l : v)
            r.push_back(l.id);
        return r;
    };
    return std::pair { ids(lineas->first), ids(lineas->second) };
}

// A table whose only line is the service-charge one gives nullopt too, as the filter leaves no
// row.
Result<std::optional<QSqlRecord>> ultimaLinea(Db &db, int departamento, const QString &mesa)
{
    return db.first(QStringLiteral("SELECT * FROM TiraAbierta WHERE Departamento = ? AND Mesa = ? "
                                   "AND Secuencia <> ? ORDER BY Secuencia DESC LIMIT 1"),
        { departamento, mesa, kSecuenciaServicio });
}

// Each attempt computes the numbers inside the UPDATE itself, so a retry reads the destination
// afresh. Only a unique violation is retried; any other error goes back to the caller at once.
Result<LineasMovidas> moveLines(Db &db, const std::vector<qint64> &ids, int departamento,
    const QString &mesa, const std::vector<ColumnaMovida> &columnas)
{
    using R = Result<LineasMovidas>;
    if (!db.inTransaction())
        return R::failure(QStringLiteral("Las líneas solo se mueven dentro de una transacción"));
    if (ids.empty())
        return LineasMovidas {};

    // Each piece starts with a comma because it is appended right after the Secuencia assignment.
    // `fijos` gathers the bound values in the same order as their placeholders; columns copied
    // from another column add none.
    QString sets;
    QVariantList fijos;
    for (const ColumnaMovida &c : columnas) {
        if (c.desdeColumna.isEmpty()) {
            sets += QStringLiteral(", %1 = ?").arg(c.columna);
            fijos << c.valor;
        } else {
            // Every column on the right of a SET reads the row as it was before the update.
            sets += QStringLiteral(", %1 = %2").arg(c.columna, c.desdeColumna);
        }
    }
    // One statement numbers them all after the destination's last line as it reads at its start
    // (its highest number other than 99, and whether 99 is taken): each line's place among the
    // moved ones by its former number, 99 stepped over; the service-charge line sorts last and
    // keeps 99 when the destination has none.
    const QString update = QStringLiteral(
        "UPDATE TiraAbierta SET Departamento = ?, Mesa = ?, Secuencia = n.Numero%1 FROM "
        "(SELECT ID, CASE WHEN Servicio = 1 THEN ? ELSE Base + Orden + CASE WHEN Base < ? "
        "AND Base + Orden >= ? THEN 1 ELSE 0 END END AS Numero FROM (SELECT t.ID, "
        "m.Base, CASE WHEN t.Secuencia = ? AND m.Ocupado = 0 THEN 1 ELSE 0 END AS "
        "Servicio, ROW_NUMBER() OVER (ORDER BY CASE WHEN t.Secuencia = ? AND m.Ocupado = 0 "
        "THEN 1 ELSE 0 END, t.Secuencia, t.ID) AS Orden FROM TiraAbierta t CROSS JOIN "
        "(SELECT COALESCE(MAX(CASE WHEN Secuencia <> ? THEN Secuencia END), 0) AS Base, "
        "COALESCE(MAX(CASE WHEN Secuencia = ? THEN 1 ELSE 0 END), 0) AS Ocupado FROM "
        "TiraAbierta WHERE Departamento = ? AND Mesa = ?) m WHERE t.ID IN (%2)) x) n "
        "WHERE TiraAbierta.ID = n.ID RETURNING TiraAbierta.Secuencia")
                               .arg(sets, db.keysSelect());
    // The values must follow the placeholders from left to right: destination, the fixed values of
    // `sets`, seven times the service-charge number, the destination again for the subquery `m`,
    // and last the IDs. A new placeholder in the statement needs its value at the matching place
    // here.
    QVariantList valores { departamento, mesa };
    valores += fijos;
    valores << kSecuenciaServicio << kSecuenciaServicio << kSecuenciaServicio << kSecuenciaServicio
            << kSecuenciaServicio << kSecuenciaServicio << kSecuenciaServicio << departamento
            << mesa << db.keysValue(ids);

    for (int intento = 0; intento < kIntentosNumeracion; ++intento) {
        // A new savepoint for each attempt: on PostgreSQL a failed statement blocks the whole
        // transaction until it is rolled back to a savepoint, and this one keeps what the caller
        // did before.
        Savepoint sp(db, QStringLiteral("mueve_lineas"));
        if (!sp.active())
            return R::failure(sp.error());
        auto numeros = db.query(update, valores);
        if (numeros.ok()) {
            // The statement's outcome is known: its release may wait for the next one.
            auto fin = sp.releaseLater();
            if (!fin.ok())
                return R::failure(fin.error());
            LineasMovidas movidas;
            // IDs that no longer match a row return nothing, so this count can be lower than
            // ids.size().
            movidas.movidas = int(numeros->size());
            for (const QSqlRecord &f : *numeros) {
                const int n = f.value(0).toInt();
                // RETURNING promises no order, so the lowest number is searched for. The
                // service-charge number is left out, or a move giving 99, 100 and 101 would report
                // 99 as its first.
                if (n != kSecuenciaServicio && (movidas.primera == 0 || n < movidas.primera))
                    movidas.primera = n;
            }
            // Rows moved but no ordinary number seen means that only the service-charge line
            // moved, keeping its number.
            if (movidas.movidas > 0 && movidas.primera == 0)
                movidas.primera = kSecuenciaServicio;
            return movidas;
        }
        // Read before the rollback, while the last error is still that of the UPDATE.
        const bool repetido = db.lastError().isUniqueViolation();
        sp.rollback();
        if (!repetido)
            return R::failureOf(numeros);
        // Another terminal opened the free destination meanwhile: number after its lines.
        if (intento >= 2)
            QThread::usleep(200u * unsigned(std::min(intento, 10)));
    }
    return R::failure(QStringLiteral("No se ha podido dar número a las líneas en la mesa %1: "
                                     "otros terminales ocupan los números una y otra vez. "
                                     "Vuelva a intentarlo.")
                          .arg(mesa));
}

// Reads the table once and works out the dependants in memory. IDs that are not in this table drop
// out and repeated ones count once, since the result is built from the rows read.
Result<std::vector<qint64>> conDependientes(
    Db &db, int departamento, const QString &mesa, const std::vector<qint64> &ids)
{
    using R = Result<std::vector<qint64>>;
    struct Fila
    {
        qint64 id = 0;
        // 0 stands for a line that hangs from no other; a Null ID_Origen is read as 0 as well.
        qint64 origen = 0;
    };
    std::vector<Fila> filas;
    auto st = db.visit(QStringLiteral("SELECT ID, COALESCE(ID_Origen, 0) FROM TiraAbierta "
                                      "WHERE Departamento = ? AND Mesa = ? ORDER BY Secuencia, ID"),
        { departamento, mesa }, [&](const platform::RowView &f) {
            filas.push_back({ f.value(0).toLongLong(), f.value(1).toLongLong() });
            return true;
        });
    if (!st.ok())
        return R::failureOf(st);
    std::vector<qint64> elegidas;
    for (const Fila &f : filas)
        if (std::find(ids.begin(), ids.end(), f.id) != ids.end())
            elegidas.push_back(f.id);
    // A dependant's dependants follow it: repeat until a pass adds nothing (a loop of origins
    // ends too, every line being taken once).
    for (bool anadida = true; anadida;) {
        anadida = false;
        for (const Fila &f : filas) {
            if (f.origen == 0 || std::find(elegidas.begin(), elegidas.end(), f.id) != elegidas.end()
                || std::find(elegidas.begin(), elegidas.end(), f.origen) == elegidas.end())
                continue;
            elegidas.push_back(f.id);
            anadida = true;
        }
    }
    // In the table's order, as the lines stand.
    std::vector<qint64> out;
    for (const Fila &f : filas)
        if (std::find(elegidas.begin(), elegidas.end(), f.id) != elegidas.end())
            out.push_back(f.id);
    return out;
}

// Closes the gaps in the numbering: lines at 2, 5, 99 and 100 end at 1, 2, 99 and 3. An empty
// table succeeds without writing anything.
Status renumber(Db &db, int departamento, const QString &mesa)
{
    if (!db.inTransaction())
        return Status::failure(
            QStringLiteral("Las líneas solo se numeran dentro de una transacción"));
    auto lineas = lineasDeMesa(db, { departamento, mesa });
    if (!lineas.ok())
        return Status::failureOf(lineas);
    // In ascending order each line takes a number no higher than its own, never one that a
    // later line still holds.
    int siguiente = 1;
    for (const LineaNumerada &l : *lineas) {
        // The service-charge line uses up no number, so the lines after it continue the count.
        if (l.secuencia == kSecuenciaServicio)
            continue;
        // Needed once a table has more than 98 ordinary lines: the 99th gets 100, and the next one
        // 101.
        siguiente = siguienteLibre(siguiente);
        const int numero = siguiente++;
        // A line already in place is not written, so a table without gaps costs only the read.
        if (numero == l.secuencia)
            continue;
        auto w = db.deferExec(
            QStringLiteral("UPDATE TiraAbierta SET Secuencia = ? WHERE ID = ?"), { numero, l.id });
        if (!w.ok())
            return w;
    }
    return {};
}

} // namespace kuz::data
