#include "charging/CajonEnVuelo.h"

#include "data/tira/Operaciones.h"
#include "hotel/ApuntesEnVuelo.h"
#include "platform/core/Clock.h"
#include "terminal/Globals.h"

#include <QSet>
#include <QSqlRecord>
#include <QUuid>

#include <mutex>

namespace kuz::charging {

using platform::Db;
using platform::Engine;
using platform::Importe;
using platform::Result;
using platform::Status;

namespace {

// On SQLite the notes' file is made by the hotel's notes, which know nothing of this table.
const QString kTablaSQLite = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS CobrosCajonEnVuelo (Clave VARCHAR(40) NOT NULL PRIMARY KEY, "
    "IDKuz VARCHAR(50), Dpto INTEGER, Mesa VARCHAR(20), Cajon VARCHAR(20), Ticket INTEGER, "
    "Albaran INTEGER, Efectivo NUMERIC(19,4), Fecha TIMESTAMP)");

// The notes this process wrote and has not cleared yet: a close needs to look for leftovers
// only while there are some (a terminal's start settles those of a process that died).
struct Pendientes
{
    std::mutex m;
    QSet<QString> claves;
};

Pendientes &pendientes()
{
    static Pendientes *p = new Pendientes;
    return *p;
}

void marcaPendiente(const QString &clave, bool pendiente)
{
    std::lock_guard l(pendientes().m);
    if (pendiente)
        pendientes().claves.insert(clave);
    else
        pendientes().claves.remove(clave);
}

Result<Db *> notas(Db &db)
{
    auto n = hotel::ConexionNotasEnVuelo(db);
    if (!n.ok() || (*n)->engine() != Engine::SQLite)
        return n;
    if (auto r = (*n)->exec(kTablaSQLite); !r.ok())
        return Result<Db *>::failureOf(r);
    return n;
}

bool borraNota(Db &db, const QString &clave)
{
    auto n = notas(db);
    if (!n.ok()) {
        qWarning("Nota del cajón %s sin borrar: %s", qPrintable(clave), qPrintable(n.error()));
        return false;
    }
    if (auto r
        = (*n)->exec(QStringLiteral("DELETE FROM CobrosCajonEnVuelo WHERE Clave = ?"), { clave });
        !r.ok()) {
        qWarning("Nota del cajón %s sin borrar: %s", qPrintable(clave), qPrintable(r.error()));
        return false;
    }
    marcaPendiente(clave, false);
    return true;
}

QString documento(int ticket, int albaran)
{
    return QString::number(ticket != 0 ? ticket : albaran);
}

} // namespace

Result<QString> AnotaCobroCajon(Db &db, const QString &cajon, const PeticionCajon &p)
{
    auto n = notas(db);
    if (!n.ok())
        return Result<QString>::failure(
            QStringLiteral("No se ha podido anotar el cobro del cajón %1 antes de pedirlo: %2")
                .arg(cajon, n.error()),
            n.code());
    const QString clave = QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto r = (*n)->exec(QStringLiteral("INSERT INTO CobrosCajonEnVuelo (Clave, IDKuz, Dpto, Mesa, "
                                       "Cajon, Ticket, Albaran, Efectivo, Fecha) VALUES (?, ?, ?, "
                                       "?, ?, ?, ?, ?, ?)"),
        { clave, terminal::cIDKuz, p.departamento, p.mesa, cajon, p.ticket, p.albaran,
            p.efectivo.toVariant(), platform::Clock::now() });
    if (!r.ok())
        return Result<QString>::failure(
            QStringLiteral("No se ha podido anotar el cobro del cajón %1 antes de pedirlo: %2")
                .arg(cajon, r.error()),
            r.code());
    marcaPendiente(clave, true);
    return clave;
}

bool HayCobrosCajonPendientes()
{
    std::lock_guard l(pendientes().m);
    return !pendientes().claves.isEmpty();
}

Status CierraCobroCajon(Db &db, const QString &clave)
{
    auto r
        = db.exec(QStringLiteral("INSERT INTO CobrosCajonCerrados (Clave) VALUES (?)"), { clave });
    return r.ok() ? Status() : Status::failureOf(r);
}

void BorraCobroCajon(Db &db, const QString &clave)
{
    (void)borraNota(db, clave);
}

void TerminaCobrosCajon(Db &db, const std::vector<data::CierreEnCurso::NotaCajon> &notasCajon)
{
    // The note first: a key left alone is harmless, a note left alone would be logged again.
    for (const data::CierreEnCurso::NotaCajon &nota : notasCajon) {
        if (!borraNota(db, nota.clave))
            continue;
        if (auto r = db.exec(
                QStringLiteral("DELETE FROM CobrosCajonCerrados WHERE Clave = ?"), { nota.clave });
            !r.ok())
            qWarning(
                "Clave del cajón %s sin borrar: %s", qPrintable(nota.clave), qPrintable(r.error()));
    }
}

Result<QStringList> ResuelveCobrosCajon(Db &db, std::optional<std::pair<int, QString>> mesa)
{
    using R = Result<QStringList>;
    if (db.inTransaction())
        return QStringList();
    auto n = notas(db);
    if (!n.ok())
        return R::failureOf(n);
    const QString sql = QStringLiteral("SELECT Clave, Dpto, Mesa, Cajon, Ticket, Albaran, Efectivo "
                                       "FROM CobrosCajonEnVuelo WHERE IDKuz = ?");
    auto filas = mesa
        ? (*n)->query(sql + QStringLiteral(" AND Dpto = ? AND Mesa = ? ORDER BY Fecha, Clave"),
            { terminal::cIDKuz, mesa->first, mesa->second })
        : (*n)->query(sql + QStringLiteral(" ORDER BY Fecha, Clave"), { terminal::cIDKuz });
    if (!filas.ok())
        return R::failureOf(filas);
    QStringList avisos;
    for (const QSqlRecord &f : *filas) {
        const QString clave = f.value("Clave").toString();
        const data::CierreEnCurso::NotaCajon nota { clave, f.value("Cajon").toString() };
        auto cerrada = db.scalar(
            QStringLiteral("SELECT COUNT(*) FROM CobrosCajonCerrados WHERE Clave = ?"), { clave });
        if (!cerrada.ok())
            return R::failureOf(cerrada);
        if (cerrada->toInt() == 0) {
            // The close died between its note and its end: the machine may hold the money.
            const int ticket = f.value("Ticket").toInt();
            const int albaran = f.value("Albaran").toInt();
            const QString efectivo
                = Importe::fromVariant(f.value("Efectivo")).valueOr(Importe()).toString(2, true);
            const QString tabla = f.value("Mesa").toString().trimmed();
            platform::Transaction t(db);
            if (!t.active())
                return R::failure(t.error(), db.lastError().code);
            if (const Status st = data::registraErrorOperacion(db, nota.cajon,
                    QStringLiteral("%1: cobro sin confirmar, pedido %2, tique %3, mesa %4: el "
                                   "terminal se detuvo antes de cerrar")
                        .arg(nota.cajon, efectivo, documento(ticket, albaran), tabla),
                    ticket, albaran);
                !st.ok())
                return R::failureOf(st);
            if (const Status st = CierraCobroCajon(db, clave); !st.ok())
                return R::failureOf(st);
            if (const Status st = t.commit(); !st.ok())
                return R::failureOf(st);
            avisos << QStringLiteral("El cajón %1 puede tener ya el efectivo de la mesa %2 (%3 €, "
                                     "tique %4): el terminal se detuvo mientras lo cobraba. Queda "
                                     "anotado para el cuadre del cajón; compruébelo antes de "
                                     "cobrar la mesa de nuevo.")
                          .arg(nota.cajon, tabla, efectivo, documento(ticket, albaran));
        }
        TerminaCobrosCajon(db, { nota });
    }
    return avisos;
}

} // namespace kuz::charging
