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

struct LineaNumerada
{
    qint64 id = 0;
    int secuencia = 0;
};

Result<std::vector<LineaNumerada>> lineasDeMesa(Db &db, const MesaDeLineas &m, bool bloquea)
{
    QString sql = QStringLiteral("SELECT ID, Secuencia FROM TiraAbierta WHERE Departamento = ? "
                                 "AND Mesa = ? ORDER BY Secuencia, ID");
    if (bloquea && db.engine() == Engine::PostgreSQL)
        sql += QStringLiteral(" FOR UPDATE");
    std::vector<LineaNumerada> lineas;
    auto st = db.visit(sql, { m.departamento, m.mesa }, [&](const platform::RowView &f) {
        lineas.push_back({ f.value(0).toLongLong(), f.value(1).toInt() });
        return true;
    });
    if (!st.ok())
        return Result<std::vector<LineaNumerada>>::failureOf(st);
    return lineas;
}

std::vector<qint64> idsDe(const std::vector<LineaNumerada> &lineas)
{
    std::vector<qint64> ids;
    ids.reserve(lineas.size());
    for (const auto &l : lineas)
        ids.push_back(l.id);
    return ids;
}

bool antes(const MesaDeLineas &a, const MesaDeLineas &b)
{
    if (a.departamento != b.departamento)
        return a.departamento < b.departamento;
    return a.mesa < b.mesa;
}

int siguienteLibre(int n)
{
    return n == kSecuenciaServicio ? n + 1 : n;
}

} // namespace

Result<std::pair<std::vector<qint64>, std::vector<qint64>>> bloqueaMesas(
    Db &db, const MesaDeLineas &a, const MesaDeLineas &b)
{
    using R = Result<std::pair<std::vector<qint64>, std::vector<qint64>>>;
    const bool primeroA = !antes(b, a);
    auto p = lineasDeMesa(db, primeroA ? a : b, true);
    if (!p.ok())
        return R::failureOf(p);
    const bool misma = a.departamento == b.departamento && a.mesa == b.mesa;
    auto s = misma ? p : lineasDeMesa(db, primeroA ? b : a, true);
    if (!s.ok())
        return R::failureOf(s);
    auto idsP = idsDe(*p);
    auto idsS = idsDe(*s);
    return primeroA ? std::pair { idsP, idsS } : std::pair { idsS, idsP };
}

Result<std::optional<QSqlRecord>> ultimaLinea(Db &db, int departamento, const QString &mesa)
{
    return db.first(QStringLiteral("SELECT * FROM TiraAbierta WHERE Departamento = ? AND Mesa = ? "
                                   "AND Secuencia <> ? ORDER BY Secuencia DESC LIMIT 1"),
        { departamento, mesa, kSecuenciaServicio });
}

Result<LineasMovidas> moveLines(Db &db, const std::vector<qint64> &ids, int departamento,
    const QString &mesa, const std::vector<ColumnaMovida> &columnas)
{
    using R = Result<LineasMovidas>;
    if (!db.inTransaction())
        return R::failure(QStringLiteral("Las líneas solo se mueven dentro de una transacción"));
    if (ids.empty())
        return LineasMovidas {};

    std::vector<LineaNumerada> lineas;
    auto st = db.visit(QStringLiteral("SELECT ID, Secuencia FROM TiraAbierta WHERE ID IN (%1) "
                                      "ORDER BY Secuencia, ID")
                           .arg(db.keysSelect()),
        { db.keysValue(ids) }, [&](const platform::RowView &f) {
            lineas.push_back({ f.value(0).toLongLong(), f.value(1).toInt() });
            return true;
        });
    if (!st.ok())
        return R::failureOf(st);
    if (lineas.empty())
        return LineasMovidas {};

    QString sets = QStringLiteral("Departamento = ?, Mesa = ?, Secuencia = ?");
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
    const QString update = QStringLiteral("UPDATE TiraAbierta SET %1 WHERE ID = ?").arg(sets);

    for (int intento = 0; intento < kIntentosNumeracion; ++intento) {
        Savepoint sp(db, QStringLiteral("mueve_lineas"));
        if (!sp.active())
            return R::failure(sp.error());
        auto maximos = db.first(QStringLiteral("SELECT MAX(CASE WHEN Secuencia <> ? THEN "
                                               "Secuencia END), MAX(CASE WHEN Secuencia = ? "
                                               "THEN 1 ELSE 0 END) FROM TiraAbierta WHERE "
                                               "Departamento = ? AND Mesa = ?"),
            { kSecuenciaServicio, kSecuenciaServicio, departamento, mesa });
        if (!maximos.ok())
            return R::failureOf(maximos);
        int siguiente = 1;
        bool servicioOcupado = false;
        if (maximos->has_value()) {
            const QVariant m = maximos->value().value(0);
            siguiente = m.isNull() ? 1 : m.toInt() + 1;
            servicioOcupado = maximos->value().value(1).toInt() == 1;
        }
        LineasMovidas movidas;
        for (const LineaNumerada &l : lineas) {
            int numero;
            if (l.secuencia == kSecuenciaServicio && !servicioOcupado) {
                numero = kSecuenciaServicio;
                servicioOcupado = true;
            } else {
                siguiente = siguienteLibre(siguiente);
                numero = siguiente++;
            }
            QVariantList valores { departamento, mesa, numero };
            valores += fijos;
            valores << l.id;
            auto w = db.deferExec(update, valores);
            if (!w.ok())
                break;
            if (movidas.movidas++ == 0)
                movidas.primera = numero;
        }
        auto fin = sp.release();
        if (fin.ok())
            return movidas;
        if (!db.lastError().isUniqueViolation())
            return R::failure(fin.error());
        // Another terminal opened the free destination meanwhile: number after its lines.
        if (intento >= 2)
            QThread::usleep(200u * unsigned(std::min(intento, 10)));
    }
    return R::failure(QStringLiteral("No se ha podido dar número a las líneas en la mesa %1: "
                                     "otros terminales ocupan los números una y otra vez. "
                                     "Vuelva a intentarlo.")
                          .arg(mesa));
}

Status renumber(Db &db, int departamento, const QString &mesa)
{
    if (!db.inTransaction())
        return Status::failure(
            QStringLiteral("Las líneas solo se numeran dentro de una transacción"));
    auto lineas = lineasDeMesa(db, { departamento, mesa }, false);
    if (!lineas.ok())
        return Status::failureOf(lineas);
    // In ascending order each line takes a number no higher than its own, never one that a
    // later line still holds.
    int siguiente = 1;
    for (const LineaNumerada &l : *lineas) {
        if (l.secuencia == kSecuenciaServicio)
            continue;
        siguiente = siguienteLibre(siguiente);
        const int numero = siguiente++;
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
