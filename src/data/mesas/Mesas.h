#pragma once

#include "data/tira/LineaTira.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// Open tables of the sales screen: the hold that keeps a table to one terminal, its release,
// the covers, the open-tables list and the installation readers the screen needs.
namespace kuz::data {

// Test-and-hold of a table. Answers false, and does nothing, unless lBloqueoMesasAbiertas is 1.
// A table with no lines: false, nothing marked. Held (true) when any of its lines is held by
// another terminal that is running (terminal::TerminalEnMarcha). Otherwise (free, held by
// `idKuz` itself, or by a terminal that no longer runs) every line of the table is marked held
// by `idKuz` and the answer is false: the caller now holds it. The
// test and the marking are one step against other terminals. A lock another terminal keeps past the
// lock wait, and any other failure, answer true (logged): refusing a table is better than handing
// it out twice. Inside a transaction the caller owns, the step runs under a savepoint of that
// transaction.
bool BloqueaMesa(int departamento, const QString &mesa); // ConexionBD, cIDKuz
bool BloqueaMesa(platform::Db &db, int departamento, const QString &mesa, const QString &idKuz);
// The table a terminal leaves as it takes another.
struct MesaDejada
{
    int departamento = 0;
    QString mesa; // none: nothing is left
    // A refused table lets it go too (a typed number, the floor plan: the screen is left with
    // no table); otherwise a refusal keeps it (the list stays on the table in use).
    bool tambienSiRehusa = false;
};
// A waiter going from one table to the next: the test-and-hold of `mesa` as above and the
// release of the table this terminal held before (`deja`, where this terminal holds it), in the
// same commit; refused (true), the one left is released only with `tambienSiRehusa`. With the
// hold off, the release alone.
bool BloqueaMesa(platform::Db &db, int departamento, const QString &mesa, const QString &idKuz,
    const MesaDejada &deja);
bool BloqueaMesa(int departamento, const QString &mesa, const MesaDejada &deja); // ConexionBD

// A line booked under the hold (lBloqueoMesasAbiertas 1), in one step with the hold against the
// other terminals: a table another terminal holds (a held line whose holder is not `idKuz`) is
// refused, nothing booked (nullopt); otherwise the line is booked and every line of the table, the
// new one with them, is held by `idKuz`. A new table is so taken with its first line: of two
// terminals that opened it, the one booking first gets it and the other is refused. With the hold
// off, the line is booked unheld, but a table another terminal holds is refused all the same.
// Inside a transaction the caller owns, under a savepoint of it. `secuencia`
// kSecuenciaDeLaMesa numbers the line as secuenciaReserva would, from the table's lines the
// step reads and locks for the hold's test.
constexpr int kSecuenciaDeLaMesa = 0;
class PasoReserva;
// Given an open `paso` of the line's table and terminal, the line is booked in that step, from
// the hold's test it made, and the step commits (or is undone on a refusal or a failure).
platform::Result<std::optional<LineaInsertada>> ReservaLineaRetenida(platform::Db &db,
    const LineaTira &linea, int secuencia, ListaReserva lista, const QString &idKuz,
    PasoReserva *paso = nullptr);

// The held step of a booking opened before the press knows its line, so that on PostgreSQL the
// press's first reads (`lecturas`), the step's BEGIN and the table's hold test go to the server
// in one round trip. Nothing opens on another engine, or when it cannot be sent so; a failure
// of any of them leaves nothing open either (the press then reads and books as without it). The
// table's lines stay locked from the test on: whatever must not run under that lock (a dialog,
// another write) undoes the step first, and the booking then makes a step of its own.
class PasoReserva
{
public:
    PasoReserva(platform::Db &db, int departamento, const QString &mesa, const QString &idKuz,
        const std::vector<platform::Db::Read> &lecturas);
    PasoReserva(const PasoReserva &) = delete;
    PasoReserva &operator=(const PasoReserva &) = delete;
    bool abierto() const { return m_transaccion && m_transaccion->active(); }
    // The rows of lecturas[i], while open.
    const platform::Rows &filas(size_t i) const { return m_filas[i]; }
    void deshaz();
    // Undoes the step when a statement failed in it: the server takes nothing more in it.
    void deshazSiFallo();

private:
    friend platform::Result<std::optional<LineaInsertada>> ReservaLineaRetenida(platform::Db &,
        const LineaTira &, int, ListaReserva, const QString &, PasoReserva *);
    platform::Db &m_db;
    int m_departamento;
    QString m_mesa;
    QString m_idKuz;
    std::optional<platform::Transaction> m_transaccion;
    std::vector<platform::Rows> m_filas; // the reads', then the hold test's
};

// What a terminal is told of a table another terminal holds.
inline const QString kMesaBloqueadaPorOtro = QStringLiteral("Mesa Bloqueada por otro Usuario");

// Toma: the table is this terminal's from these lines on (the table in use). Sigue: lines
// written on a table this terminal is not on (a transfer's destination, a split's part, a
// document recovered onto a table): held with the rest when this terminal holds the table, and
// a free table stays free for whoever opens it next.
enum class RetencionMesa { Toma, Sigue };

// Any writing of lines on a table in the booking's held step: `escribe` writes on `db` (several
// lines, a service line, lines moved in) inside the step. A table another terminal holds is
// refused before anything is written (false), as is one whose first line another terminal
// committed while these waited; otherwise true, and the table's lines, the new ones with them,
// are held by `idKuz` as `modo` says. A failure of `escribe` undoes the step. With the hold off,
// `escribe` alone. Inside a transaction the caller owns, under a savepoint of it.
platform::Result<bool> EscribeMesaRetenida(platform::Db &db, int departamento, const QString &mesa,
    const QString &idKuz, const std::function<platform::Status()> &escribe,
    RetencionMesa modo = RetencionMesa::Toma);

// The same over the two tables of a transfer in one step (`escribe` writes on both): refused,
// nothing written, when another terminal holds either; each table's lines then follow its hold.
platform::Result<bool> EscribeMesasRetenidas(platform::Db &db, int dptoA, const QString &mesaA,
    int dptoB, const QString &mesaB, const QString &idKuz,
    const std::function<platform::Status()> &escribe, RetencionMesa modo = RetencionMesa::Sigue);

// The IDs of the table's open lines now, in the database.
platform::Result<QList<qint64>> IdsLineasMesa(
    platform::Db &db, int departamento, const QString &mesa);

// Releases table `mesa` of `departamento`, whoever holds it. An empty `mesa` matches nothing.
platform::Status LiberaMesa(int departamento, const QString &mesa);
// Releases table `mesa` of `departamento` where terminal `idKuz` holds it; another terminal's
// hold stays.
platform::Status LiberaMesaPropia(int departamento, const QString &mesa, const QString &idKuz);
// Every hold of terminal `idKuz`, in every department, and no other terminal's (they may be
// serving those tables right now): at its start and at its end.
platform::Status LiberaBloqueosTerminal(const QString &idKuz);

// The hold test itself, for the readers that refuse a held table: whether a running terminal
// other than `idKuz` holds a line of the table (terminal::TerminalEnMarcha). On PostgreSQL the
// table's lines stay locked until the caller's transaction ends.
platform::Result<bool> RetenidaPorOtro(
    platform::Db &db, int departamento, const QString &mesa, const QString &idKuz);

// Stores the covers on every line of the table.
platform::Status ActualizaComensales(int departamento, const QString &mesa, int comensales);

// MaxPaxMesa of the first Configuracion row; 0 with no row, a Null value or a failed read
// (every covers entry is then confirmed).
int LeeMaxPaxMesa();

// The expiry date of the signing certificate (VerifactuInit, first row); an invalid date when
// none is recorded or the read fails, which the caller takes as long expired.
QDate ReadCertificateExpiry();

// The open-tables list: one row per (Mesa, Edo, Departamento, Moneda, nMesaOrden) with the
// largest Comensales, ordered by nMesaOrden. One department, or every one when none is given.
// A table whose lines disagree on Edo, Moneda or nMesaOrden is listed once per combination.
platform::Result<platform::Rows> MesasAbiertas(std::optional<int> departamento);
// The two list queries (the first binds the department).
const QString &SqlMesasAbiertasDepartamento();
const QString &SqlMesasAbiertasTodas();

} // namespace kuz::data
