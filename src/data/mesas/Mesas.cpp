#include "data/mesas/Mesas.h"

#include "platform/db/Db.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

namespace kuz::data {

using platform::Db;
using platform::DbErrorKind;
using platform::Engine;
using platform::Result;
using platform::Rows;
using platform::Status;

namespace {

// The lines of the table, locked against the other terminals' test-and-hold until the step
// ends. SQLite needs no row lock: the step's transaction holds the database's write lock.
const QString &sqlLineasMesa(Engine engine)
{
    static const QString base
        = QStringLiteral("SELECT Bloqueada FROM TiraAbierta WHERE Departamento = ? AND Mesa = ?");
    static const QString bloqueando = base + QStringLiteral(" FOR UPDATE");
    return engine == Engine::PostgreSQL ? bloqueando : base;
}

enum class Paso { Libre, SinLineas, Retenida };

// The test and the marking, inside the transaction or savepoint of the caller.
Result<Paso> pruebaYRetiene(Db &db, int departamento, const QString &mesa, const QString &idKuz)
{
    auto lineas = db.query(sqlLineasMesa(db.engine()), { departamento, mesa });
    if (!lineas.ok())
        return Result<Paso>::failure(lineas.error());
    if (lineas->isEmpty())
        return Paso::SinLineas;
    // Any held line holds the table: lines may disagree, and none is "the first".
    for (const QSqlRecord &l : *lineas)
        if (!l.value(0).isNull() && l.value(0).toInt() != 0)
            return Paso::Retenida;
    auto marca = db.exec(QStringLiteral("UPDATE TiraAbierta SET Bloqueada = 1, BloqueadaPor = ? "
                                        "WHERE Departamento = ? AND Mesa = ?"),
        { idKuz, departamento, mesa });
    if (!marca.ok())
        return Result<Paso>::failure(marca.error());
    return Paso::Libre;
}

// A failure of the test-and-hold refuses the table; another terminal keeping the lock past the
// wait is an ordinary refusal, anything else is logged.
bool rehusa(const Db &db, const QString &mesa, const QString &motivo)
{
    if (db.lastError().kind != DbErrorKind::Busy)
        qWarning("No se ha podido bloquear la mesa %s; se rehúsa: %s", qPrintable(mesa),
            qPrintable(motivo));
    return true;
}

enum class TenenciaMesa { Vacia, Propia, DeOtro };

// Who holds the table: another terminal when a line is held by a holder other than `idKuz`, or
// by none recorded. On PostgreSQL the table's lines stay locked until the step ends.
Result<TenenciaMesa> tenenciaMesa(
    Db &db, int departamento, const QString &mesa, const QString &idKuz)
{
    static const QString base = QStringLiteral(
        "SELECT Bloqueada, BloqueadaPor FROM TiraAbierta WHERE Departamento = ? AND Mesa = ?");
    static const QString bloqueando = base + QStringLiteral(" FOR UPDATE");
    auto lineas
        = db.query(db.engine() == Engine::PostgreSQL ? bloqueando : base, { departamento, mesa });
    if (!lineas.ok())
        return Result<TenenciaMesa>::failure(lineas.error(), lineas.code());
    if (lineas->isEmpty())
        return TenenciaMesa::Vacia;
    for (const QSqlRecord &l : *lineas)
        if (!l.value(0).isNull() && l.value(0).toInt() != 0
            && (l.value(1).isNull() || l.value(1).toString() != idKuz))
            return TenenciaMesa::DeOtro;
    return TenenciaMesa::Propia;
}

// Serialises the held steps on an empty table, which has no row to lock, until the step's
// transaction ends; a step that finds lines waits on their row locks instead. A step that
// found the table empty and waited here sees the lines the other committed at its second test.
// SQLite's write transaction already holds the whole database.
Status cierraMesa(Db &db, int departamento, const QString &mesa)
{
    if (db.engine() != Engine::PostgreSQL)
        return {};
    auto r = db.query(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?), hashtext(?))"),
        { QStringLiteral("TiraAbierta %1").arg(departamento), mesa });
    if (!r.ok())
        return Status::failure(r.error(), r.code());
    return {};
}

// The held step inside the caller's transaction or savepoint: false, nothing written, when
// another terminal holds the table (before the writes, or by a first line it committed while
// these waited); otherwise the writes and every line of the table held by `idKuz`.
Result<bool> escribeRetenida(Db &db, int departamento, const QString &mesa, const QString &idKuz,
    RetencionMesa modo, const std::function<Status(TenenciaMesa)> &escribe)
{
    auto antes = tenenciaMesa(db, departamento, mesa, idKuz);
    if (!antes.ok())
        return Result<bool>::failureOf(antes);
    if (*antes == TenenciaMesa::DeOtro)
        return false;
    if (*antes == TenenciaMesa::Vacia) {
        if (auto st = cierraMesa(db, departamento, mesa); !st.ok())
            return Result<bool>::failureOf(st);
    }
    if (auto st = escribe(*antes); !st.ok())
        return Result<bool>::failureOf(st);
    auto despues = tenenciaMesa(db, departamento, mesa, idKuz);
    if (!despues.ok())
        return Result<bool>::failureOf(despues);
    if (*despues == TenenciaMesa::DeOtro)
        return false;
    // Following the table's hold, a free table stays free; one this terminal holds (no other
    // does by now) has the new lines held with the rest.
    static const QString toma = QStringLiteral("UPDATE TiraAbierta SET Bloqueada = 1, BloqueadaPor "
                                               "= ? WHERE Departamento = ? AND Mesa = ?");
    static const QString sigue = toma
        + QStringLiteral(" AND EXISTS (SELECT 1 FROM TiraAbierta h WHERE h.Departamento = ? AND "
                         "h.Mesa = ? AND h.Bloqueada <> 0)");
    auto marca = modo == RetencionMesa::Toma
        ? db.exec(toma, { idKuz, departamento, mesa })
        : db.exec(sigue, { idKuz, departamento, mesa, departamento, mesa });
    if (!marca.ok())
        return Result<bool>::failure(marca.error(), db.lastError().code);
    return true;
}

// The held step in a step of its own: the caller's savepoint or a transaction. A refusal or a
// failure leaves nothing of the writes behind.
Result<bool> pasoRetenido(Db &db, int departamento, const QString &mesa, const QString &idKuz,
    RetencionMesa modo, const std::function<Status(TenenciaMesa)> &escribe)
{
    platform::JoinedTransaction paso(db, QStringLiteral("escribe_retenida"));
    if (!paso.active())
        return Result<bool>::failure(paso.error(), db.lastError().code);
    auto r = escribeRetenida(db, departamento, mesa, idKuz, modo, escribe);
    if (!r.ok() || !*r)
        return r; // rolled back as the step ends
    if (auto st = paso.commit(); !st.ok())
        return Result<bool>::failureOf(st);
    return r;
}

Status ejecuta(const QString &sql, const QVariantList &valores, const char *que)
{
    auto r = terminal::ConexionBD().exec(sql, valores);
    if (!r.ok())
        return Status::failure(
            QStringLiteral("No se ha podido %1: %2").arg(QString::fromUtf8(que), r.error()));
    return {};
}

} // namespace

bool BloqueaMesa(int departamento, const QString &mesa)
{
    return BloqueaMesa(terminal::ConexionBD(), departamento, mesa, terminal::cIDKuz);
}

bool BloqueaMesa(Db &db, int departamento, const QString &mesa, const QString &idKuz)
{
    if (terminal::Param.lBloqueoMesasAbiertas != 1)
        return false;

    // Inside the caller's transaction the step rides on it (never committed or rolled back
    // here); a failure is undone to the savepoint and the caller's work stays intact.
    if (db.inTransaction()) {
        platform::Savepoint sp(db, QStringLiteral("bloquea_mesa"));
        if (!sp.active())
            return rehusa(db, mesa, sp.error());
        auto paso = pruebaYRetiene(db, departamento, mesa, idKuz);
        if (!paso.ok()) {
            sp.rollback();
            return rehusa(db, mesa, paso.error());
        }
        if (auto r = sp.release(); !r.ok())
            return rehusa(db, mesa, r.error());
        return *paso == Paso::Retenida;
    }

    platform::Transaction t(db);
    if (!t.active())
        return rehusa(db, mesa, t.error());
    auto paso = pruebaYRetiene(db, departamento, mesa, idKuz);
    if (!paso.ok())
        return rehusa(db, mesa, paso.error());
    if (auto r = t.commit(); !r.ok())
        return rehusa(db, mesa, r.error());
    return *paso == Paso::Retenida;
}

namespace {

// `idKuz` is copied: the writers may change the terminal's identifier as they go.
Result<bool> mesaRetenida(Db &db, int departamento, const QString &mesa, const QString idKuz,
    RetencionMesa modo, const std::function<Status(TenenciaMesa)> &escribe)
{
    if (terminal::Param.lBloqueoMesasAbiertas != 1) {
        if (auto st = escribe(TenenciaMesa::Propia); !st.ok())
            return Result<bool>::failureOf(st);
        return true;
    }
    return pasoRetenido(db, departamento, mesa, idKuz, modo, escribe);
}

} // namespace

Result<std::optional<LineaInsertada>> ReservaLineaRetenida(
    Db &db, const LineaTira &linea, int secuencia, ListaReserva lista, const QString &idKuz)
{
    using R = Result<std::optional<LineaInsertada>>;
    std::optional<LineaInsertada> nueva;
    auto r = mesaRetenida(
        db, linea.departamento, linea.mesa, idKuz, RetencionMesa::Toma, [&](TenenciaMesa antes) {
            // A new table's first line is number 1 whatever the caller counted.
            auto n = insertOpenLine(db, linea, antes == TenenciaMesa::Vacia ? 1 : secuencia, lista);
            if (!n.ok())
                return Status::failureOf(n);
            nueva = *n;
            return Status();
        });
    if (!r.ok())
        return R::failureOf(r);
    return *r ? nueva : std::optional<LineaInsertada>();
}

Result<bool> EscribeMesaRetenida(Db &db, int departamento, const QString &mesa,
    const QString &idKuz, const std::function<Status()> &escribe, RetencionMesa modo)
{
    return mesaRetenida(
        db, departamento, mesa, idKuz, modo, [&](TenenciaMesa) { return escribe(); });
}

Result<bool> EscribeMesasRetenidas(Db &db, int dptoA, const QString &mesaA, int dptoB,
    const QString &mesaB, const QString &idKuz, const std::function<Status()> &escribe,
    RetencionMesa modo)
{
    // The second table's step inside the first's: a refusal there undoes both.
    bool rehusada = false;
    auto r = EscribeMesaRetenida(
        db, dptoA, mesaA, idKuz,
        [&] {
            auto b = EscribeMesaRetenida(db, dptoB, mesaB, idKuz, escribe, modo);
            if (!b.ok())
                return Status::failureOf(b);
            if (!*b) {
                rehusada = true;
                return Status::failure(kMesaBloqueadaPorOtro);
            }
            return Status();
        },
        modo);
    if (rehusada)
        return false;
    return r;
}

Result<QList<qint64>> IdsLineasMesa(Db &db, int departamento, const QString &mesa)
{
    auto filas
        = db.query(QStringLiteral("SELECT ID FROM TiraAbierta WHERE Departamento = ? AND Mesa = ?"),
            { departamento, mesa });
    if (!filas.ok())
        return Result<QList<qint64>>::failure(filas.error(), filas.code());
    QList<qint64> ids;
    ids.reserve(filas->size());
    for (const QSqlRecord &f : *filas)
        ids << f.value(0).toLongLong();
    return ids;
}

Status LiberaMesa(int departamento, const QString &mesa)
{
    if (mesa.isEmpty())
        return {};
    return ejecuta(QStringLiteral("UPDATE TiraAbierta SET Bloqueada = 0, BloqueadaPor = NULL "
                                  "WHERE Departamento = ? AND Mesa = ?"),
        { departamento, mesa }, "liberar la mesa");
}

Status LiberaMesaPropia(int departamento, const QString &mesa, const QString &idKuz)
{
    return ejecuta(QStringLiteral("UPDATE TiraAbierta SET Bloqueada = 0, BloqueadaPor = NULL "
                                  "WHERE Departamento = ? AND Mesa = ? AND BloqueadaPor = ?"),
        { departamento, mesa, idKuz }, "liberar la mesa");
}

Status LiberaBloqueosTerminal(int departamento, const QString &idKuz)
{
    return ejecuta(QStringLiteral("UPDATE TiraAbierta SET Bloqueada = 0, BloqueadaPor = NULL "
                                  "WHERE Departamento = ? AND BloqueadaPor = ?"),
        { departamento, idKuz }, "liberar las mesas de este terminal");
}

Status ActualizaComensales(int departamento, const QString &mesa, int comensales)
{
    return ejecuta(
        QStringLiteral("UPDATE TiraAbierta SET Comensales = ? WHERE Departamento = ? AND Mesa = ?"),
        { comensales, departamento, mesa }, "guardar los comensales de la mesa");
}

int LeeMaxPaxMesa()
{
    auto v = terminal::ConexionBD().scalar(
        QStringLiteral("SELECT MaxPaxMesa FROM Configuracion ORDER BY ID LIMIT 1"));
    if (!v.ok()) {
        qWarning("No se ha podido leer el máximo de comensales: %s", qPrintable(v.error()));
        return 0;
    }
    return v->isNull() ? 0 : v->toInt();
}

QDate ReadCertificateExpiry()
{
    auto v = terminal::ConexionBD().scalar(
        QStringLiteral("SELECT certificateExpiresAt FROM VerifactuInit ORDER BY ID LIMIT 1"));
    if (!v.ok()) {
        qWarning("No se ha podido leer la caducidad del certificado: %s", qPrintable(v.error()));
        return {};
    }
    return v->isNull() ? QDate() : Db::toDateTime(*v).date();
}

const QString &SqlMesasAbiertasDepartamento()
{
    static const QString sql = QStringLiteral(
        "SELECT DISTINCT Mesa, Edo, Departamento, Moneda, nMesaOrden, "
        "MAX(Comensales) AS Comensales FROM TiraAbierta WHERE Departamento = ? "
        "GROUP BY Mesa, Edo, Departamento, Moneda, nMesaOrden ORDER BY nMesaOrden");
    return sql;
}

const QString &SqlMesasAbiertasTodas()
{
    static const QString sql = QStringLiteral(
        "SELECT DISTINCT Mesa, Edo, Departamento, Moneda, nMesaOrden, "
        "MAX(Comensales) AS Comensales FROM TiraAbierta "
        "GROUP BY Mesa, Edo, Departamento, Moneda, nMesaOrden ORDER BY nMesaOrden");
    return sql;
}

Result<Rows> MesasAbiertas(std::optional<int> departamento)
{
    if (departamento)
        return terminal::ConexionBD().query(SqlMesasAbiertasDepartamento(), { *departamento });
    return terminal::ConexionBD().query(SqlMesasAbiertasTodas());
}

} // namespace kuz::data
