#include "charging/CajonEnVuelo.h"

#include "charging/GanchoCajon.h"

#include "data/tira/Operaciones.h"
#include "hotel/ApuntesEnVuelo.h"
#include "platform/core/Clock.h"
#include "terminal/Globals.h"
#include "terminal/SesionTerminal.h"

#include <QSet>
#include <QSqlRecord>
#include <QUuid>

#include <mutex>

namespace kuz::charging {

using platform::Db;
using platform::Importe;
using platform::Result;
using platform::Status;

namespace {

// On SQLite the notes' file is made by the hotel's notes, which know nothing of this table; a
// file made before the notes named their document has it without those columns.
const hotel::TablaNotas kTabla { QStringLiteral("CobrosCajonEnVuelo"),
    QStringLiteral("CREATE TABLE IF NOT EXISTS CobrosCajonEnVuelo (Clave VARCHAR(40) NOT NULL "
                   "PRIMARY KEY, IDKuz VARCHAR(50), Dpto INTEGER, Mesa VARCHAR(20), Cajon "
                   "VARCHAR(20), Reembolso SMALLINT, Ticket INTEGER, Anulado INTEGER, Albaran "
                   "INTEGER, Efectivo NUMERIC(19,4), Fecha TIMESTAMP, Documento VARCHAR(60), "
                   "Modificado INTEGER)"),
    { { QStringLiteral("Documento"), QStringLiteral("VARCHAR(60)") },
        { QStringLiteral("Modificado"), QStringLiteral("INTEGER") } } };

// The notes this process wrote and has not cleared yet: a close needs to look for leftovers
// only while there are some (a terminal's start settles those of a process that died).
struct Pendientes
{
    std::mutex m;
    QSet<QString> claves;
    QSet<QString> vivas; // of an operation still under way, on any thread: no leftovers
};

Pendientes &pendientes()
{
    static Pendientes *p = new Pendientes;
    return *p;
}

void marca(QSet<QString> Pendientes::*conjunto, const QString &clave, bool dentro)
{
    std::lock_guard l(pendientes().m);
    QSet<QString> &claves = pendientes().*conjunto;
    if (dentro)
        claves.insert(clave);
    else
        claves.remove(clave);
}

void marcaPendiente(const QString &clave, bool pendiente)
{
    marca(&Pendientes::claves, clave, pendiente);
}

void marcaViva(const QString &clave, bool viva)
{
    marca(&Pendientes::vivas, clave, viva);
}

bool esViva(const QString &clave)
{
    std::lock_guard l(pendientes().m);
    return pendientes().vivas.contains(clave);
}

Result<Db *> notas(Db &db)
{
    return hotel::ConexionNotasEnVuelo(db, kTabla);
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
                                       "Cajon, Reembolso, Ticket, Anulado, Albaran, Efectivo, "
                                       "Fecha, Documento, Modificado) VALUES (?, ?, ?, ?, ?, ?, "
                                       "?, ?, ?, ?, ?, ?, ?)"),
        { clave, terminal::cIDKuz, p.departamento, p.mesa, cajon,
            p.tipo == PeticionCajon::Reembolso ? 1 : 0, p.ticket, p.anulado, p.albaran,
            p.efectivo.toVariant(), platform::Clock::now(),
            p.documento.isEmpty() ? QVariant() : QVariant(p.documento), p.modificado });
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

void TerminaCobrosCajon(Db &db, const std::vector<data::NotaCajon> &notasCajon)
{
    // The note first: a key left alone is harmless, a note left alone would be logged again.
    for (const data::NotaCajon &nota : notasCajon) {
        marcaViva(nota.clave, false);
        if (!borraNota(db, nota.clave))
            continue;
        if (auto r = db.exec(
                QStringLiteral("DELETE FROM CobrosCajonCerrados WHERE Clave = ?"), { nota.clave });
            !r.ok())
            qWarning(
                "Clave del cajón %s sin borrar: %s", qPrintable(nota.clave), qPrintable(r.error()));
    }
}

FinCajon PideAlCajon(Db &db, CajonCobro &cajon, const PeticionCajon &p,
    const std::function<FinCajon()> &espera, std::vector<data::NotaCajon> &notasCajon,
    bool registraPagado)
{
    const auto clave = AnotaCobroCajon(db, cajon.nombre(), p);
    if (!clave.ok()) {
        FinCajon f;
        f.aviso = { clave.error(), QStringLiteral("Cajón ") + cajon.nombre() };
        return f;
    }
    marcaViva(*clave, true);
    const FinCajon fin = espera();
    if (!fin.dineroMovido && !fin.dudoso && fin.tipo != FinCajon::Pagado) {
        marcaViva(*clave, false);
        BorraCobroCajon(db, *clave);
        return fin;
    }
    QString registro;
    if (fin.tipo == FinCajon::Pagado) {
        if (registraPagado) {
            // A sale paid whole reports no amount of its own: it took what it was asked.
            FinCajon hecho = fin;
            if (!hecho.dineroMovido)
                hecho.pagado = p.efectivo;
            registro = DineroCajon(cajon.nombre(), p, hecho) + QStringLiteral(", no cerrado");
        }
        // The key commits with the caller; one that cannot be written still keeps the money,
        // and its note is then logged once, on the safe side.
        platform::Savepoint sp(db, QStringLiteral("cajon_cerrado"));
        if (CierraCobroCajon(db, *clave).ok())
            (void)sp.release();
        else
            sp.rollback();
    }
    notasCajon.push_back({ *clave, cajon.nombre(), registro });
    return fin;
}

void RegistraConNotasCajon(Db &db, const std::vector<data::NotaCajon> &notasCajon,
    const std::function<void()> &registros, const QString &motivo, int ticket, int albaran)
{
    if (notasCajon.empty()) {
        registros();
        return;
    }
    platform::Transaction t(db);
    registros();
    bool escritas = t.active();
    for (const data::NotaCajon &n : notasCajon) {
        if (!n.registro.isEmpty())
            escritas = escritas
                && data::registraErrorOperacion(db, n.cajon,
                    motivo.isEmpty() ? n.registro : n.registro + QStringLiteral(". ") + motivo,
                    ticket, albaran)
                       .ok();
        escritas = escritas && CierraCobroCajon(db, n.clave).ok();
    }
    if (escritas && t.commit().ok()) {
        TerminaCobrosCajon(db, notasCajon);
        return;
    }
    // Nothing of it was written: the caller's rows alone, and the notes stay for the next
    // settling to log.
    t.rollback();
    registros();
    for (const data::NotaCajon &n : notasCajon)
        marcaViva(n.clave, false);
}

namespace {

const QString kColumnasNota = QStringLiteral(
    "SELECT Clave, IDKuz, Mesa, Cajon, Reembolso, Ticket, Anulado, Albaran, Efectivo, Modificado "
    "FROM CobrosCajonEnVuelo WHERE ");

// One note of an operation that died between its note and its end, left by this terminal or by
// `otro`, which no longer runs: logged for the machine's reconciliation with its key in one
// transaction, then gone. The notice for the person; none when the operation ended (its key is
// there) or whoever came first settled it, so that it is logged and told once whichever
// terminal comes across it.
Result<std::optional<QString>> liquidaNota(Db &db, Db &notasDb, const QSqlRecord &f)
{
    using R = Result<std::optional<QString>>;
    const QString clave = f.value("Clave").toString();
    const data::NotaCajon nota { clave, f.value("Cajon").toString() };
    const QString otro = f.value("IDKuz").toString() == terminal::cIDKuz
        ? QString()
        : f.value("IDKuz").toString().trimmed();
    const bool reembolso = f.value("Reembolso").toInt() != 0;
    const int ticket = f.value("Ticket").toInt();
    const int albaran = f.value("Albaran").toInt();
    const QString numero = documento(ticket, albaran);
    const QString anulado = f.value("Anulado").toString();
    const QString efectivo
        = Importe::fromVariant(f.value("Efectivo")).valueOr(Importe()).toString(2, true);
    const QString tabla = f.value("Mesa").toString().trimmed();
    const int modificado = f.value("Modificado").toInt();
    const QString detenido = otro.isEmpty() ? QStringLiteral("el terminal se detuvo")
                                            : QStringLiteral("el terminal %1 se detuvo").arg(otro);
    {
        platform::Transaction t(db);
        if (!t.active())
            return R::failure(t.error(), db.lastError().code);
        // The key is the settling's claim: a close that kept the money wrote it, and so did
        // whoever settled the note first.
        auto nueva = db.exec(QStringLiteral("INSERT INTO CobrosCajonCerrados (Clave) VALUES (?) "
                                            "ON CONFLICT (Clave) DO NOTHING"),
            { clave });
        if (!nueva.ok())
            return R::failureOf(nueva);
        bool liquidar = *nueva > 0;
        if (liquidar) {
            // A settling that ended cleared the note before its key: with no note there is
            // nothing left to log.
            auto sigue = notasDb.scalar(
                QStringLiteral("SELECT COUNT(*) FROM CobrosCajonEnVuelo WHERE Clave = ?"),
                { clave });
            if (!sigue.ok())
                return R::failureOf(sigue);
            liquidar = sigue->toInt() > 0;
        }
        if (!liquidar) {
            t.rollback();
            TerminaCobrosCajon(db, { nota });
            return std::optional<QString>();
        }
        // The machine may hold the money, or have paid it out.
        const QString registro = reembolso
            ? QStringLiteral("%1: abono sin confirmar, pedido %2, abono %3 del tique %4: %5 antes "
                             "de cerrar")
                  .arg(nota.cajon, efectivo, numero, anulado, detenido)
            : modificado != 0
            ? QStringLiteral("%1: cobro sin confirmar, pedido %2, tique %3 de la modificación del "
                             "tique %4: %5 antes de cerrar")
                  .arg(nota.cajon, efectivo, numero, QString::number(modificado), detenido)
            : QStringLiteral("%1: cobro sin confirmar, pedido %2, tique %3, mesa %4: %5 antes de "
                             "cerrar")
                  .arg(nota.cajon, efectivo, numero, tabla, detenido);
        if (const Status st
            = data::registraErrorOperacion(db, nota.cajon, registro, ticket, albaran);
            !st.ok())
            return R::failureOf(st);
        if (const Status st = t.commit(); !st.ok())
            return R::failureOf(st);
    }
    TerminaCobrosCajon(db, { nota });
    const QString cierre = QStringLiteral(" Queda anotado para el cuadre del cajón; "
                                          "compruébelo antes de %1 de nuevo.");
    if (reembolso)
        return std::optional<QString>(
            QStringLiteral("El cajón %1 puede haber devuelto ya el efectivo del abono %2 (%3 €) "
                           "del tique %4: %5 mientras lo devolvía.")
                .arg(nota.cajon, numero, efectivo, anulado, detenido)
            + cierre.arg(QStringLiteral("anular el tique")));
    if (modificado != 0)
        return std::optional<QString>(
            QStringLiteral("El cajón %1 puede tener ya el efectivo del tique %2 (%3 €) de la "
                           "modificación del tique %4: %5 mientras lo cobraba.")
                .arg(nota.cajon, numero, efectivo, QString::number(modificado), detenido)
            + cierre.arg(QStringLiteral("modificar el tique")));
    if (tabla.isEmpty())
        return std::optional<QString>(
            QStringLiteral("El cajón %1 puede tener ya el efectivo del tique %2 (%3 €): %4 "
                           "mientras lo cobraba.")
                .arg(nota.cajon, numero, efectivo, detenido)
            + cierre.arg(QStringLiteral("cobrarlo")));
    return std::optional<QString>(
        QStringLiteral("El cajón %1 puede tener ya el efectivo de la mesa %2 (%3 €, tique %4): %5 "
                       "mientras lo cobraba.")
            .arg(nota.cajon, tabla, efectivo, numero, detenido)
        + cierre.arg(QStringLiteral("cobrar la mesa")));
}

// The notes `donde` picks, each settled unless its operation is still under way: one of this
// process, or one of another terminal that runs (`otros` is the caller's word that the rows are
// of other terminals).
Result<QStringList> liquidaNotas(
    Db &db, const QString &donde, const QVariantList &valores, bool otros)
{
    using R = Result<QStringList>;
    if (db.inTransaction())
        return QStringList();
    auto n = notas(db);
    if (!n.ok())
        return R::failureOf(n);
    auto filas
        = (*n)->query(kColumnasNota + donde + QStringLiteral(" ORDER BY Fecha, Clave"), valores);
    if (!filas.ok())
        return R::failureOf(filas);
    QStringList avisos;
    for (const QSqlRecord &f : *filas) {
        if (otros ? terminal::TerminalEnMarcha(db, f.value("IDKuz").toString())
                  : esViva(f.value("Clave").toString()))
            continue;
        auto aviso = liquidaNota(db, **n, f);
        if (!aviso.ok())
            return R::failureOf(aviso);
        if (*aviso)
            avisos << **aviso;
    }
    return avisos;
}

} // namespace

Result<QStringList> ResuelveCobrosCajon(Db &db, std::optional<std::pair<int, QString>> mesa)
{
    return mesa ? liquidaNotas(db, QStringLiteral("IDKuz = ? AND Dpto = ? AND Mesa = ?"),
               { terminal::cIDKuz, mesa->first, mesa->second }, false)
                : liquidaNotas(db, QStringLiteral("IDKuz = ?"), { terminal::cIDKuz }, false);
}

namespace {

// What ResuelveCobrosCajonPendientes settles, then the notes `donde` picks of the other terminals
// that no longer run.
Result<QStringList> resuelveConOtros(Db &db, const QString &donde, QVariantList valores)
{
    auto propios = ResuelveCobrosCajonPendientes(db);
    if (!propios.ok())
        return propios;
    valores << terminal::cIDKuz;
    auto otros = liquidaNotas(db, donde + QStringLiteral(" AND IDKuz <> ?"), valores, true);
    if (!otros.ok())
        return otros;
    return *propios + *otros;
}

} // namespace

Result<QStringList> ResuelveCobrosCajonDeMesa(Db &db, int dpto, const QString &mesa)
{
    // A cancellation's or a modification's note is its document's, whatever table it was made at.
    return resuelveConOtros(
        db, QStringLiteral("Dpto = ? AND Mesa = ? AND Documento IS NULL"), { dpto, mesa });
}

Result<QStringList> ResuelveCobrosCajonDeDocumento(Db &db, const QString &documento)
{
    return resuelveConOtros(db, QStringLiteral("Documento = ?"), { documento });
}

Result<QStringList> ResuelveCobrosCajonPendientes(Db &db)
{
    if (!HayCobrosCajonPendientes())
        return QStringList();
    return ResuelveCobrosCajon(db);
}

} // namespace kuz::charging
