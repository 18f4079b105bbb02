#include "hotel/ApuntesEnVuelo.h"

#include "terminal/Globals.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
#include <QSqlRecord>
#include <QThread>
#include <QThreadStorage>
#include <QUuid>

#include <memory>
#include <mutex>
#include <optional>

namespace kuz::hotel {

using platform::ConnectionSettings;
using platform::Db;
using platform::Engine;

namespace {

// The file beside an SQLite database that holds its notes, with the table that
// db/schema/999_143_apuntes_en_vuelo.sql makes on PostgreSQL.
const QString kSufijoSQLite = QStringLiteral("-apuntes");
const QString kTablaSQLite = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS ApuntesEnVuelo (Clave VARCHAR(40) NOT NULL PRIMARY KEY, "
    "IDKuz VARCHAR(50), Dpto INTEGER, Mesa VARCHAR(60), FilaPago SMALLINT, ID_FORMAPAGO INTEGER, "
    "Hab VARCHAR(50), Turno VARCHAR(50), Ticket INTEGER, Pax INTEGER, Precio NUMERIC(19,4), "
    "Comida NUMERIC(19,4), Bebida NUMERIC(19,4), Otros NUMERIC(19,4), Tips NUMERIC(19,4))");

struct Notas
{
    std::unique_ptr<Db> db;
    ConnectionSettings de;
    QSet<QString> tablas; // the other stores' tables made on `db`
};

// One a thread: a Qt connection answers only in the thread that opened it. A QThread's are let
// go as it finishes, before a wait for it returns (a plain thread_local would close the connection
// after, while the waiter tears down what it shares); the main thread's is never destroyed: Qt's
// registry of connections may be gone by then.
Notas &notasAbiertas()
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        static Notas *principal = new Notas;
        return *principal;
    }
    static QThreadStorage<Notas *> delHilo;
    if (!delHilo.hasLocalData())
        delHilo.setLocalData(new Notas);
    return *delHilo.localData();
}

// The notes whose postings this process has under way: none is a leftover of a terminal that
// died, whichever of its connections comes across it.
struct Vivas
{
    std::mutex m;
    QSet<QString> claves;
};

Vivas &vivas()
{
    static Vivas *v = new Vivas;
    return *v;
}

bool esViva(const QString &clave)
{
    std::lock_guard l(vivas().m);
    return vivas().claves.contains(clave);
}

void marcaViva(const QString &clave, bool viva)
{
    std::lock_guard l(vivas().m);
    if (viva)
        vivas().claves.insert(clave);
    else
        vivas().claves.remove(clave);
}

// The connection of the notes of `db`'s database, opened once.
Result<Db *> notas(Db &db)
{
    ConnectionSettings a = db.settings();
    if (a.engine == Engine::SQLite) {
        a.dataSource += kSufijoSQLite;
        a.createIfMissing = true;
    }
    Notas &n = notasAbiertas();
    // A file removed and made again under its name is another store.
    if (n.db && n.db->isOpen() && platform::sameDatabase(n.de, a)
        && (a.engine != Engine::SQLite || QFileInfo::exists(a.dataSource)))
        return n.db.get();
    auto nueva = std::make_unique<Db>();
    if (const Status st = nueva->open(a); !st.ok())
        return Result<Db *>::failureOf(st);
    if (a.engine == Engine::SQLite)
        if (auto r = nueva->exec(kTablaSQLite); !r.ok())
            return Result<Db *>::failureOf(r);
    n.db = std::move(nueva);
    n.de = a;
    n.tablas.clear();
    return n.db.get();
}

CargoFront cargoDeNota(const QSqlRecord &f)
{
    const auto importe
        = [&](const char *c) { return Importe::fromVariant(f.value(c)).valueOr(Importe()); };
    CargoFront cargo;
    cargo.dpto = f.value("Dpto").toInt();
    cargo.turno = f.value("Turno").toString();
    cargo.documento = f.value("Ticket").toInt();
    cargo.habitacion = f.value("Hab").toString();
    cargo.comensales = f.value("Pax").toInt();
    cargo.importe = importe("Precio");
    cargo.comida = importe("Comida");
    cargo.bebida = importe("Bebida");
    cargo.otros = importe("Otros");
    cargo.tips = importe("Tips");
    cargo.formaPago = f.value("ID_FORMAPAGO").toInt();
    return cargo;
}

Status borraClave(Db &db, const QString &clave)
{
    auto r
        = db.exec(QStringLiteral("DELETE FROM ApuntesEnVueloCerrados WHERE Clave = ?"), { clave });
    return r.ok() ? Status() : Status::failureOf(r);
}

// `solo`, when given, keeps the notes of those tables alone. At the terminal's start
// (`arranque`) no posting of this process is under way yet.
Status resuelve(Db &db, const QString &donde, const QVariantList &valores, bool arranque,
    OrigenApunte origen, const QStringList *solo = nullptr)
{
    if (db.inTransaction())
        return {};
    auto n = notas(db);
    if (!n.ok())
        return Status::failureOf(n);
    auto filas = (*n)->query(
        QStringLiteral("SELECT Clave, IDKuz, Dpto, Mesa, FilaPago, ID_FORMAPAGO, Hab, Turno, "
                       "Ticket, Pax, Precio, Comida, Bebida, Otros, Tips FROM ApuntesEnVuelo "
                       "WHERE ")
            + donde + QStringLiteral(" ORDER BY Clave"),
        valores);
    if (!filas.ok())
        return Status::failureOf(filas);
    for (const QSqlRecord &f : *filas) {
        if (solo && !solo->contains(f.value("Mesa").toString()))
            continue;
        const QString clave = f.value("Clave").toString();
        const QString terminal = f.value("IDKuz").toString();
        // Asked before its key is read: a close of this process that commits and lets its note
        // go between the two reads would otherwise be taken for a dead one.
        if (!arranque && terminal == terminal::cIDKuz && esViva(clave))
            continue;
        auto cerrada = db.scalar(
            QStringLiteral("SELECT COUNT(*) FROM ApuntesEnVueloCerrados WHERE Clave = ?"),
            { clave });
        if (!cerrada.ok())
            return Status::failureOf(cerrada);
        if (cerrada->toInt() == 0) {
            const CargoFront cargo = cargoDeNota(f);
            if (terminal != terminal::cIDKuz)
                return Status::failure(AvisoApunteEnVueloOtroTerminal(terminal, cargo, origen));
            // This terminal's close died with the posting sent, or about to be: whoever checks
            // the front office says which, before the table is charged again.
            if (const Status st
                = RegistraApunteEnVuelo(db, clave, cargo, f.value("Mesa").toString(),
                    f.value("FilaPago").toInt(), EntregaApunte::SinConfirmar);
                !st.ok())
                return st;
            continue;
        }
        if (const Status st = BorraApunteEnVuelo(db, clave); !st.ok())
            return st;
        if (const Status st = borraClave(db, clave); !st.ok())
            return st;
    }
    return {};
}

} // namespace

Result<Db *> ConexionNotasEnVuelo(Db &db)
{
    return notas(db);
}

Result<Db *> ConexionNotasEnVuelo(Db &db, const TablaNotas &tabla)
{
    auto n = notas(db);
    if (!n.ok() || (*n)->engine() != Engine::SQLite
        || notasAbiertas().tablas.contains(tabla.nombre))
        return n;
    if (auto r = (*n)->exec(tabla.crea); !r.ok())
        return Result<Db *>::failureOf(r);
    for (const auto &[columna, tipo] : tabla.anadidas) {
        if ((*n)->exec(QStringLiteral("SELECT %1 FROM %2 LIMIT 0").arg(columna, tabla.nombre)).ok())
            continue;
        if (auto r = (*n)->exec(
                QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(tabla.nombre, columna, tipo));
            !r.ok())
            return Result<Db *>::failureOf(r);
    }
    notasAbiertas().tablas.insert(tabla.nombre);
    return n;
}

Result<QString> AnotaApunteEnVuelo(Db &db, const CargoFront &cargo, const QString &mesa, int fila)
{
    auto n = notas(db);
    if (!n.ok())
        return Result<QString>::failureOf(n);
    const QString clave = QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto r = (*n)->exec(
        QStringLiteral("INSERT INTO ApuntesEnVuelo (Clave, IDKuz, Dpto, Mesa, FilaPago, "
                       "ID_FORMAPAGO, Hab, Turno, Ticket, Pax, Precio, Comida, Bebida, Otros, "
                       "Tips) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { clave, terminal::cIDKuz, cargo.dpto, mesa, fila, cargo.formaPago, cargo.habitacion,
            cargo.turno, cargo.documento, cargo.comensales, cargo.importe.toVariant(),
            cargo.comida.toVariant(), cargo.bebida.toVariant(), cargo.otros.toVariant(),
            cargo.tips.toVariant() });
    if (!r.ok())
        return Result<QString>::failure(
            QStringLiteral("No se ha podido anotar el apunte de %1 antes de enviarlo: %2")
                .arg(cargo.habitacion.trimmed(), r.error()),
            r.code());
    marcaViva(clave, true);
    return clave;
}

Status CierraApunteEnVuelo(Db &db, const QString &clave)
{
    return db.deferExec(
        QStringLiteral("INSERT INTO ApuntesEnVueloCerrados (Clave) VALUES (?)"), { clave });
}

Status BorraApunteEnVuelo(Db &db, const QString &clave)
{
    auto n = notas(db);
    if (!n.ok())
        return Status::failureOf(n);
    auto r = (*n)->exec(QStringLiteral("DELETE FROM ApuntesEnVuelo WHERE Clave = ?"), { clave });
    if (!r.ok())
        return Status::failureOf(r);
    marcaViva(clave, false);
    return {};
}

void TerminaApuntesEnVuelo(Db &db, const QStringList &claves)
{
    // What is left here the next close of the table or the terminal's start clears.
    for (const QString &clave : claves) {
        Status st = BorraApunteEnVuelo(db, clave);
        if (st.ok())
            st = borraClave(db, clave);
        if (!st.ok())
            qWarning("Apunte %s: %s", qPrintable(clave), qPrintable(st.error()));
    }
}

Status RegistraApunteEnVuelo(Db &db, const QString &clave, const CargoFront &cargo,
    const QString &mesa, int fila, EntregaApunte entrega)
{
    if (clave.isEmpty())
        return RegistraApunteEntregado(db, cargo, mesa, fila, entrega);
    // Its owner is done with it: a note this record fails to settle is a leftover.
    marcaViva(clave, false);
    {
        platform::Transaction t(db);
        if (!t.active())
            return Status::failure(t.error(), db.lastError().code);
        if (const Status st = RegistraApunteEntregado(db, cargo, mesa, fila, entrega); !st.ok())
            return st;
        if (const Status st = CierraApunteEnVuelo(db, clave); !st.ok())
            return st;
        if (const Status st = t.commit(); !st.ok())
            return st;
    }
    TerminaApuntesEnVuelo(db, { clave });
    return {};
}

Status ResuelveApuntesEnVuelo(Db &db, int dpto, const QString &mesa, OrigenApunte origen)
{
    return resuelve(db, QStringLiteral("Dpto = ? AND Mesa = ?"), { dpto, mesa }, false, origen);
}

Status ResuelveApuntesEnVuelo(Db &db)
{
    return resuelve(
        db, QStringLiteral("IDKuz = ?"), { terminal::cIDKuz }, true, OrigenApunte::Mesa);
}

Status ResuelveApuntesEnVuelo(Db &db, const QString &mesa)
{
    return resuelve(db, QStringLiteral("Mesa = ?"), { mesa }, false, OrigenApunte::Documento);
}

Status ResuelveApuntesEnVuelo(Db &db, int dpto, const QStringList &mesas)
{
    if (mesas.isEmpty())
        return {};
    // The notes left are few: one read of the department's, whatever the number of tables.
    return resuelve(db, QStringLiteral("Dpto = ?"), { dpto }, false, OrigenApunte::CierreZ, &mesas);
}

Status TrasladaApuntesDeMesa(Db &db, int dpto, const QString &de, const QString &a)
{
    if (db.inTransaction() || de == a)
        return {};
    auto n = notas(db);
    if (!n.ok())
        return Status::failureOf(n);
    const QVariantList valores { a, dpto, de };
    // Read first: there is seldom anything to move, and a write would wait for another
    // terminal's close holding the database.
    const auto mueve = [&](Db &en, const QString &tabla, const QString &filtro) -> Status {
        auto hay = en.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabla
                + QStringLiteral(" WHERE Dpto = ? AND Mesa = ?") + filtro,
            { dpto, de });
        if (!hay.ok())
            return Status::failureOf(hay);
        if (hay->toInt() == 0)
            return {};
        auto r = en.exec(QStringLiteral("UPDATE ") + tabla
                + QStringLiteral(" SET Mesa = ? WHERE Dpto = ? AND Mesa = ?") + filtro,
            valores);
        return r.ok() ? Status() : Status::failureOf(r);
    };
    if (const Status st = mueve(**n, QStringLiteral("ApuntesEnVuelo"), QString()); !st.ok())
        return st;
    return mueve(
        db, QStringLiteral("OperacionesCargosFront"), QStringLiteral(" AND Entregado > 0"));
}

Result<ApunteAnotado> EnviaApunteAnotado(Db &db, const CargoFront &cargo, const QString &mesa,
    int fila, const QStringList &propias, OrigenApunte origen,
    const std::function<ResultadoApunte()> &envia, const AnotacionApunte &anotacion)
{
    using R = Result<ApunteAnotado>;
    // Queued or not, a posting a dead close may have left at the hotel is not made again.
    if (!anotacion.revisada || !*anotacion.revisada) {
        auto pendiente = ApunteEnVueloPendiente(db, cargo.dpto, mesa, propias, origen);
        if (!pendiente.ok())
            return R::failureOf(pendiente);
        if (!pendiente->isEmpty())
            return R::failure(*pendiente);
        if (anotacion.revisada)
            *anotacion.revisada = true;
    }
    if (anotacion.enCola)
        return ApunteAnotado { envia(), QString() };
    auto clave = AnotaApunteEnVuelo(db, cargo, mesa, fila);
    if (!clave.ok())
        return R::failureOf(clave);
    ApunteAnotado a { envia(), *clave };
    if (EntregaDe(a.resultado) == EntregaApunte::Ninguna) {
        // Left in place, the note would only ask about a posting that never went.
        if (const Status st = BorraApunteEnVuelo(db, a.clave); !st.ok())
            qWarning("%s", qPrintable(st.error()));
        a.clave.clear();
        return a;
    }
    // Its failure fails the caller's commit, and the roll-back's record takes its place.
    (void)CierraApunteEnVuelo(db, a.clave);
    return a;
}

Result<QString> ApunteEnVueloPendiente(
    Db &db, int dpto, const QString &mesa, const QStringList &propias, OrigenApunte origen)
{
    auto n = notas(db);
    if (!n.ok())
        return Result<QString>::failureOf(n);
    auto filas = (*n)->query(
        QStringLiteral("SELECT Clave, IDKuz, Dpto, Mesa, FilaPago, ID_FORMAPAGO, Hab, Turno, "
                       "Ticket, Pax, Precio, Comida, Bebida, Otros, Tips FROM ApuntesEnVuelo "
                       "WHERE Dpto = ? AND Mesa = ? ORDER BY Clave"),
        { dpto, mesa });
    if (!filas.ok())
        return Result<QString>::failureOf(filas);
    for (const QSqlRecord &f : *filas) {
        const QString clave = f.value("Clave").toString();
        if (propias.contains(clave))
            continue;
        // The table's lines are this close's: no other close of it is under way, and a note
        // with its key belongs to one that committed.
        auto cerrada = db.scalar(
            QStringLiteral("SELECT COUNT(*) FROM ApuntesEnVueloCerrados WHERE Clave = ?"),
            { clave });
        if (!cerrada.ok())
            return Result<QString>::failureOf(cerrada);
        if (cerrada->toInt() > 0)
            continue;
        const CargoFront cargo = cargoDeNota(f);
        const QString terminal = f.value("IDKuz").toString();
        return terminal == terminal::cIDKuz
            ? AvisoApunteSinConfirmar(cargo)
            : AvisoApunteEnVueloOtroTerminal(terminal, cargo, origen);
    }
    return QString();
}

QString AvisoApunteEnVueloOtroTerminal(
    const QString &terminal, const CargoFront &cargo, OrigenApunte origen)
{
    // The waiter is told to finish the same operation on the terminal that started it.
    const QString deQue = origen == OrigenApunte::Documento
        ? QStringLiteral("de este documento: anúlelo desde ese terminal")
        : origen == OrigenApunte::CierreZ
        ? QStringLiteral("de este tiquet: haga el cierre desde ese terminal")
        : QStringLiteral("de esta mesa: cobre la mesa desde ese terminal");
    return QStringLiteral("El terminal %1 estaba enviando al Front Office el cargo de %2 € a la "
                          "habitación %3 %4, que lo resolverá al arrancar")
        .arg(
            terminal.trimmed(), cargo.importe.toString(2, true), cargo.habitacion.trimmed(), deQue);
}

} // namespace kuz::hotel
