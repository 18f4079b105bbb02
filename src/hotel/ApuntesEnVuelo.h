#pragma once

#include "hotel/EnlaceHotel.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

// The notes of postings about to leave for the hotel. A close posts inside its transaction, and
// what reached the hotel no roll-back takes back; a kill before the commit would also skip the
// record its owner writes after a roll-back (RegistraApunteEntregado), and the next close would
// post the charge a second time. So each posting is noted, and the note committed, on a
// connection of its own before it goes (on SQLite in a file beside the database, whose write lock
// the close holds); the close that keeps it, or the record after a roll-back, writes the note's
// key in the database in its own transaction. A note left without its key belongs to a close
// that died midway: its posting may be at the hotel.
namespace kuz::hotel {

// The connection of the notes of `db`'s database (on SQLite the file beside it), opened once a
// thread: the other effects a close cannot take back note there too.
Result<platform::Db *> ConexionNotasEnVuelo(platform::Db &db);

// A table another store keeps beside the hotel's notes: on SQLite, where the file knows only the
// hotel's, its name, its statement (CREATE TABLE IF NOT EXISTS) and the columns, name and type,
// that a file made by an earlier version may lack.
struct TablaNotas
{
    QString nombre;
    QString crea;
    std::vector<std::pair<QString, QString>> anadidas;
};
// The same connection, with `tabla` made on it once (on SQLite; PostgreSQL has it by the schema).
Result<platform::Db *> ConexionNotasEnVuelo(platform::Db &db, const TablaNotas &tabla);

// Notes posting `cargo` of payment row `fila` (-1 a line) of table `mesa`, committed before it
// goes: the note's key. A failure is told before anything is sent.
Result<QString> AnotaApunteEnVuelo(
    platform::Db &db, const CargoFront &cargo, const QString &mesa, int fila);
// Inside the close's transaction on `db`: the noted posting left and the close keeps it; the key
// is committed with the close.
Status CierraApunteEnVuelo(platform::Db &db, const QString &clave);
// The note is no longer needed: its posting never left, or its key is committed.
Status BorraApunteEnVuelo(platform::Db &db, const QString &clave);
// Once the close committed: the notes of `claves` and their keys go.
void TerminaApuntesEnVuelo(platform::Db &db, const QStringList &claves);
// After a roll-back: RegistraApunteEntregado and the note's key in one transaction, then the
// note goes; without a key (nothing noted), RegistraApunteEntregado alone.
Status RegistraApunteEnVuelo(platform::Db &db, const QString &clave, const CargoFront &cargo,
    const QString &mesa, int fila, EntregaApunte entrega);

// With no transaction open: the notes a close that died midway left, of table `mesa` of `dpto`,
// become postings of unknown delivery (Entregado 2, which ConfirmaApuntesSinConfirmar asks
// about); the others go. A note of another terminal without its key is refused, in Spanish: that
// terminal may still be posting it, and it settles the note when it starts again. A note this
// process is still posting, on another of its connections, is left alone.
Status ResuelveApuntesEnVuelo(
    platform::Db &db, int dpto, const QString &mesa, OrigenApunte origen = OrigenApunte::Mesa);
// The same for every note of this terminal (terminal::cIDKuz), at its start.
Status ResuelveApuntesEnVuelo(platform::Db &db);
// The same for the notes of `mesa` of any department (a cancelled document's postings go to
// the departments of its lines), and for those of the tables `mesas` of `dpto` (a Z's tickets).
Status ResuelveApuntesEnVuelo(platform::Db &db, const QString &mesa);
Status ResuelveApuntesEnVuelo(platform::Db &db, int dpto, const QStringList &mesas);

// With no transaction open: the notes and the logged postings (Entregado 1 or 2) of `dpto`
// under table key `de` go under `a`, that the key of a document's postings is changed with
// what an earlier version left in place.
Status TrasladaApuntesDeMesa(platform::Db &db, int dpto, const QString &de, const QString &a);

// Inside a close of table `mesa` on `db`, before it notes a posting of `dpto`: the refusal
// when a close of the table that died midway left a note (none of `propias`, this close's
// own) whose posting may be at the hotel; empty when there is none. A close that reaches here
// without ResuelveApuntesEnVuelo (a handheld's) then never posts it a second time.
Result<QString> ApunteEnVueloPendiente(platform::Db &db, int dpto, const QString &mesa,
    const QStringList &propias, OrigenApunte origen);

// What EnviaApunteAnotado did: the link's answer, and the note's key when the posting left (or
// may have), written in the caller's transaction.
struct ApunteAnotado
{
    ResultadoApunte resultado;
    QString clave;
};
// What the caller of EnviaApunteAnotado already knows, to spare the notes' round trips.
struct AnotacionApunte
{
    // The caller's transaction already found no other attempt's note of the table: it holds the
    // lines it closes, so no close of them adds one before it ends. Set by the first check.
    bool *revisada = nullptr;
    // `envia` queues the posting on the caller's connection, or sends nothing (CargaFrontEnCola):
    // its roll-back takes it back, nothing leaves, and it is not noted.
    bool enCola = false;
};
// One posting of `cargo` as row `fila` of `mesa` by `envia`, inside the caller's transaction on
// `db`, for postings that no roll-back takes back: refused while another attempt's note of
// `mesa` (none of `propias`) is unsettled, else noted before it goes. A posting that never left
// loses its note; one that did keeps it, for RegistraApunteEnVuelo after a roll-back or
// TerminaApuntesEnVuelo after the commit.
Result<ApunteAnotado> EnviaApunteAnotado(platform::Db &db, const CargoFront &cargo,
    const QString &mesa, int fila, const QStringList &propias, OrigenApunte origen,
    const std::function<ResultadoApunte()> &envia, const AnotacionApunte &anotacion = {});

// The refusal while another terminal's note of the table, document or Z ticket is unsettled.
QString AvisoApunteEnVueloOtroTerminal(
    const QString &terminal, const CargoFront &cargo, OrigenApunte origen);

} // namespace kuz::hotel
