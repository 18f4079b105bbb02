#include "data/mesas/Mesas.h"

#include "platform/db/Db.h"
#include "terminal/Globals.h"
#include "terminal/SesionTerminal.h"
#include "terminal/TerminalParams.h"

#include <algorithm>
#include <climits>

namespace kuz::data {

using platform::Db;
using platform::DbErrorKind;
using platform::Engine;
using platform::Result;
using platform::Rows;
using platform::Status;

namespace {

enum class TenenciaMesa { Vacia, Propia, DeOtro };
// The table's line count and smallest number, as the hold's test read them.
struct LineasLeidas
{
    int filas = 0;
    int menor = 0;
};
// With `claveLinea`, the test also takes on PostgreSQL, in the same statement, the department's
// key lock a new line's insert takes (insertOpenLine), so the press that books one waits once.
// `probadas`: the rows of that test's statement (pruebaConClave) read already in the step.
Result<TenenciaMesa> tenenciaMesa(Db &db, int departamento, const QString &mesa,
    const QString &idKuz, LineasLeidas *leidas = nullptr, bool claveLinea = false,
    const Rows *probadas = nullptr);
// The statement of the test with the department's key lock, and its values.
platform::Db::Read pruebaConClave(int departamento, const QString &mesa);

enum class Paso { Libre, SinLineas, Retenida };

// The test and the marking, inside the transaction or savepoint of the caller. A table this
// terminal holds already is had again.
Result<Paso> pruebaYRetiene(Db &db, int departamento, const QString &mesa, const QString &idKuz)
{
    auto tenencia = tenenciaMesa(db, departamento, mesa, idKuz);
    if (!tenencia.ok())
        return Result<Paso>::failure(tenencia.error());
    if (*tenencia == TenenciaMesa::Vacia)
        return Paso::SinLineas;
    if (*tenencia == TenenciaMesa::DeOtro)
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

// Who holds the table: another terminal when a line is held by a running terminal other than
// `idKuz`; lines may disagree, and none is "the first". This terminal's own hold, or none, is
// Propia: so is a hold whose terminal no longer runs, or that names no terminal, which nobody
// keeps. On PostgreSQL the table's lines stay locked against the other terminals'
// test-and-hold until the step ends; SQLite needs no row lock, the step's transaction holds the
// database's write lock.
platform::Db::Read pruebaConClave(int departamento, const QString &mesa)
{
    // The department's row is key-locked first (the count depends on it, and the lateral read
    // on the count), then the lateral read locks the table's lines as the plain test does. There
    // is always one row: all nulls, no Linea, for an empty table.
    static const QString conClave = QStringLiteral(
        "WITH clave AS MATERIALIZED (SELECT IdDepartamento FROM Departamentos WHERE "
        "IdDepartamento = ? FOR KEY SHARE) SELECT l.Bloqueada, l.BloqueadaPor, l.Secuencia, "
        "l.Linea FROM (SELECT COUNT(*) AS n FROM clave) k LEFT JOIN LATERAL (SELECT Bloqueada, "
        "BloqueadaPor, Secuencia, 1 AS Linea FROM TiraAbierta WHERE Departamento = ? AND Mesa = ? "
        "AND k.n >= 0 FOR UPDATE) l ON TRUE");
    return { conClave, { departamento, departamento, mesa } };
}

Result<TenenciaMesa> tenenciaMesa(Db &db, int departamento, const QString &mesa,
    const QString &idKuz, LineasLeidas *leidas, bool claveLinea, const Rows *probadas)
{
    static const QString base = QStringLiteral("SELECT Bloqueada, BloqueadaPor, Secuencia FROM "
                                               "TiraAbierta WHERE Departamento = ? AND Mesa = ?");
    static const QString bloqueando = base + QStringLiteral(" FOR UPDATE");
    const bool postgres = db.engine() == Engine::PostgreSQL;
    const auto prueba = [&] {
        if (postgres && claveLinea) {
            if (probadas)
                return Result<Rows>(*probadas);
            const platform::Db::Read conClave = pruebaConClave(departamento, mesa);
            return db.query(conClave.sql, conClave.params);
        }
        return db.query(postgres ? bloqueando : base, { departamento, mesa });
    };
    auto lineas = prueba();
    if (!lineas.ok())
        return Result<TenenciaMesa>::failure(lineas.error(), lineas.code());
    const Rows ninguna;
    const Rows *filas = &*lineas;
    if (postgres && claveLinea && filas->size() == 1 && filas->at(0).value(3).isNull())
        filas = &ninguna;
    if (leidas) {
        *leidas = { filas->size(), INT_MAX };
        for (const QSqlRecord &l : *filas)
            leidas->menor = std::min(leidas->menor, l.value(2).toInt());
    }
    if (filas->isEmpty())
        return TenenciaMesa::Vacia;
    QStringList otros;
    for (const QSqlRecord &l : *filas) {
        if (l.value(0).isNull() || l.value(0).toInt() == 0)
            continue;
        const QString por = l.value(1).toString().trimmed();
        if (por != idKuz.trimmed() && !otros.contains(por))
            otros << por;
    }
    for (const QString &otro : otros)
        if (terminal::TerminalEnMarcha(db, otro))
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
// With `retiene` false (the terminal holds no table) the writes go in the same step against
// another terminal's hold, and nothing is marked. With `claveLinea` the first test takes the
// department's key lock for the writes, which book their lines without it.
Result<bool> escribeRetenida(Db &db, int departamento, const QString &mesa, const QString &idKuz,
    RetencionMesa modo, const std::function<Status(TenenciaMesa, const LineasLeidas &)> &escribe,
    bool retiene = true, bool claveLinea = false, const Rows *probadas = nullptr)
{
    LineasLeidas leidas;
    auto antes = tenenciaMesa(db, departamento, mesa, idKuz, &leidas, claveLinea, probadas);
    if (!antes.ok())
        return Result<bool>::failureOf(antes);
    if (*antes == TenenciaMesa::DeOtro)
        return false;
    if (*antes == TenenciaMesa::Vacia) {
        if (auto st = cierraMesa(db, departamento, mesa); !st.ok())
            return Result<bool>::failureOf(st);
    }
    if (auto st = escribe(*antes, leidas); !st.ok())
        return Result<bool>::failureOf(st);
    // A table that had lines kept them locked (PostgreSQL) or the database (SQLite) from the
    // first test on: no other terminal held it since. Only an empty one is tested again.
    if (*antes == TenenciaMesa::Vacia) {
        auto despues = tenenciaMesa(db, departamento, mesa, idKuz);
        if (!despues.ok())
            return Result<bool>::failureOf(despues);
        if (*despues == TenenciaMesa::DeOtro)
            return false;
    }
    if (!retiene)
        return true;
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
    RetencionMesa modo, const std::function<Status(TenenciaMesa, const LineasLeidas &)> &escribe,
    bool retiene = true, bool claveLinea = false)
{
    platform::JoinedTransaction paso(db, QStringLiteral("escribe_retenida"));
    if (!paso.active())
        return Result<bool>::failure(paso.error(), db.lastError().code);
    auto r = escribeRetenida(db, departamento, mesa, idKuz, modo, escribe, retiene, claveLinea);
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

namespace {

// A table this terminal takes or writes on is its own only while its session lock is kept:
// after a server restart the first pick or booking takes the lock again.
void aseguraSesion(const QString &idKuz)
{
    if (terminal::SesionProceso().idKuz() != idKuz || idKuz.isEmpty())
        return;
    if (const Status st = terminal::SesionProceso().asegura(); !st.ok())
        qWarning("Sin el bloqueo de sesión del terminal %s: %s", qPrintable(idKuz),
            qPrintable(st.error()));
}

} // namespace

bool BloqueaMesa(int departamento, const QString &mesa)
{
    aseguraSesion(terminal::cIDKuz);
    return BloqueaMesa(terminal::ConexionBD(), departamento, mesa, terminal::cIDKuz);
}

bool BloqueaMesa(Db &db, int departamento, const QString &mesa, const QString &idKuz)
{
    return BloqueaMesa(db, departamento, mesa, idKuz, MesaDejada());
}

bool BloqueaMesa(int departamento, const QString &mesa, const MesaDejada &deja)
{
    aseguraSesion(terminal::cIDKuz);
    return BloqueaMesa(terminal::ConexionBD(), departamento, mesa, terminal::cIDKuz, deja);
}

bool BloqueaMesa(
    Db &db, int departamento, const QString &mesa, const QString &idKuz, const MesaDejada &deja)
{
    const bool otra
        = !deja.mesa.isEmpty() && (deja.departamento != departamento || deja.mesa != mesa);
    static const QString libera
        = QStringLiteral("UPDATE TiraAbierta SET Bloqueada = 0, BloqueadaPor = "
                         "NULL WHERE Departamento = ? AND Mesa = ? AND "
                         "BloqueadaPor = ?");
    // The one left released on its own, where the step could not release it.
    auto sueltaDejada = [&] {
        if (auto r = db.exec(libera, { deja.departamento, deja.mesa, idKuz }); !r.ok())
            qWarning(
                "No se pudo liberar la mesa %s: %s", qPrintable(deja.mesa), qPrintable(r.error()));
    };
    if (terminal::Param.lBloqueoMesasAbiertas != 1) {
        if (otra)
            sueltaDejada();
        return false;
    }
    // The table left goes in the step that takes the next one: refused, the step writes nothing
    // and the terminal stays on the table it had, unless the caller leaves it either way.
    auto paso = [&]() -> Result<Paso> {
        auto p = pruebaYRetiene(db, departamento, mesa, idKuz);
        if (!p.ok() || !otra || (*p == Paso::Retenida && !deja.tambienSiRehusa))
            return p;
        if (auto r = db.exec(libera, { deja.departamento, deja.mesa, idKuz }); !r.ok())
            return Result<Paso>::failure(r.error());
        return p;
    };
    // A step that failed is refused; a caller leaving the one left either way still has it let
    // go, once the step is undone.
    auto falla = [&](const QString &motivo) {
        const bool rehusada = rehusa(db, mesa, motivo);
        if (otra && deja.tambienSiRehusa)
            sueltaDejada();
        return rehusada;
    };

    // Inside the caller's transaction the step rides on it (never committed or rolled back
    // here); a failure is undone to the savepoint and the caller's work stays intact.
    if (db.inTransaction()) {
        platform::Savepoint sp(db, QStringLiteral("bloquea_mesa"));
        if (!sp.active())
            return falla(sp.error());
        auto hecho = paso();
        if (!hecho.ok()) {
            sp.rollback();
            return falla(hecho.error());
        }
        if (auto r = sp.release(); !r.ok())
            return rehusa(db, mesa, r.error());
        return *hecho == Paso::Retenida;
    }

    platform::Transaction t(db);
    if (!t.active())
        return falla(t.error());
    auto hecho = paso();
    if (!hecho.ok()) {
        t.rollback();
        return falla(hecho.error());
    }
    if (auto r = t.commit(); !r.ok())
        return falla(r.error());
    return *hecho == Paso::Retenida;
}

namespace {

using EscribeRetenida = std::function<Status(TenenciaMesa, const LineasLeidas &)>;

// Whether this terminal's steps hold the table, and the writer they call. Holding no table
// itself, the terminal still never writes on one another terminal holds; it writes as on a table
// of its own (a new table's line keeps its number).
struct RetencionTerminal
{
    bool retiene;
    EscribeRetenida escribe;
};

RetencionTerminal retencionTerminal(const EscribeRetenida &escribe)
{
    if (terminal::Param.lBloqueoMesasAbiertas == 1)
        return { true, escribe };
    return { false, [escribe](TenenciaMesa, const LineasLeidas &leidas) {
                return escribe(TenenciaMesa::Propia, leidas);
            } };
}

// `idKuz` is copied: the writers may change the terminal's identifier as they go.
Result<bool> mesaRetenida(Db &db, int departamento, const QString &mesa, const QString idKuz,
    RetencionMesa modo, const EscribeRetenida &escribe, bool claveLinea = false)
{
    aseguraSesion(idKuz);
    const RetencionTerminal r = retencionTerminal(escribe);
    return pasoRetenido(db, departamento, mesa, idKuz, modo, r.escribe, r.retiene, claveLinea);
}

} // namespace

PasoReserva::PasoReserva(Db &db, int departamento, const QString &mesa, const QString &idKuz,
    const std::vector<platform::Db::Read> &lecturas)
    : m_db(db)
    , m_departamento(departamento)
    , m_mesa(mesa)
    , m_idKuz(idKuz)
{
    if (db.engine() != Engine::PostgreSQL || db.inTransaction() || mesa.isEmpty())
        return;
    // What the booking's own step makes sure of before its transaction.
    aseguraSesion(idKuz);
    std::vector<platform::Db::Read> todas = lecturas;
    todas.push_back(pruebaConClave(departamento, mesa));
    m_transaccion.emplace(db, todas, m_filas);
    if (!m_transaccion->active())
        deshaz();
}

void PasoReserva::deshaz()
{
    m_transaccion.reset();
    m_filas.clear();
}

void PasoReserva::deshazSiFallo()
{
    if (abierto() && m_db.transactionFailed())
        deshaz();
}

Result<std::optional<LineaInsertada>> ReservaLineaRetenida(Db &db, const LineaTira &linea,
    int secuencia, ListaReserva lista, const QString &idKuz, PasoReserva *paso)
{
    using R = Result<std::optional<LineaInsertada>>;
    std::optional<LineaInsertada> nueva;
    const auto escribe = [&](TenenciaMesa antes, const LineasLeidas &leidas) {
        // A new table's first line is number 1 whatever the caller counted.
        const int numero = antes == TenenciaMesa::Vacia ? 1
            : secuencia == kSecuenciaDeLaMesa ? secuenciaReserva(leidas.filas, leidas.menor)
                                              : secuencia;
        auto n = insertOpenLine(db, linea, numero, lista, ClaveDepartamento::Tenida);
        if (!n.ok())
            return Status::failureOf(n);
        nueva = *n;
        return Status();
    };
    // A read the press let fail in the step (its failure ignored) has ended what it could do.
    const bool enPaso = paso && paso->abierto() && !db.transactionFailed() && &paso->m_db == &db
        && paso->m_departamento == linea.departamento && paso->m_mesa == linea.mesa
        && paso->m_idKuz == idKuz;
    if (paso && !enPaso)
        paso->deshaz();
    if (!enPaso) {
        auto r = mesaRetenida(
            db, linea.departamento, linea.mesa, idKuz, RetencionMesa::Toma, escribe, true);
        if (!r.ok())
            return R::failureOf(r);
        return *r ? nueva : std::optional<LineaInsertada>();
    }
    // The step is the press's own transaction, which did nothing but the test: a refusal or a
    // failure undoes it whole, as the step's own transaction would be.
    const RetencionTerminal retencion = retencionTerminal(escribe);
    const Rows probadas = paso->m_filas.back();
    auto r = escribeRetenida(db, linea.departamento, linea.mesa, idKuz, RetencionMesa::Toma,
        retencion.escribe, retencion.retiene, true, &probadas);
    if (!r.ok() || !*r) {
        paso->deshaz();
        if (!r.ok())
            return R::failureOf(r);
        return std::optional<LineaInsertada>();
    }
    const Status st = paso->m_transaccion->commit();
    paso->deshaz();
    if (!st.ok())
        return R::failureOf(st);
    return nueva;
}

Result<bool> EscribeMesaRetenida(Db &db, int departamento, const QString &mesa,
    const QString &idKuz, const std::function<Status()> &escribe, RetencionMesa modo)
{
    return mesaRetenida(db, departamento, mesa, idKuz, modo,
        [&](TenenciaMesa, const LineasLeidas &) { return escribe(); });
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

Status LiberaBloqueosTerminal(const QString &idKuz)
{
    return ejecuta(QStringLiteral("UPDATE TiraAbierta SET Bloqueada = 0, BloqueadaPor = NULL "
                                  "WHERE BloqueadaPor = ?"),
        { idKuz }, "liberar las mesas de este terminal");
}

Result<bool> RetenidaPorOtro(Db &db, int departamento, const QString &mesa, const QString &idKuz)
{
    auto tenencia = tenenciaMesa(db, departamento, mesa, idKuz);
    if (!tenencia.ok())
        return Result<bool>::failure(tenencia.error(), tenencia.code());
    return *tenencia == TenenciaMesa::DeOtro;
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
