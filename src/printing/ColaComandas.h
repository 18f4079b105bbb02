#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

#include <functional>
#include <vector>

// Kitchen orders. A kitchen job goes to the site's two fixed kitchen printers (lPiraxe) and/or
// to the printer the caller names (lMulbre). Paper cannot be taken back, so each destination is
// first a row of ColaComandas holding the job's bytes and the copies already taken: a printer
// that refuses, or a terminal that dies halfway, leaves the row, and the next send or the next
// start prints only what is still pending.
namespace kuz::printing {

inline const QString kCuartoFrio = QStringLiteral("Cuarto Frío");
inline const QString kImpresoraCocina = QStringLiteral("Impresora Cocina");

struct DestinoComanda
{
    QString impresora;
    int copias = 0;
};
// Where a kitchen job for `impresora` goes with the terminal's switches: "Cuarto Frío" one copy
// and "Impresora Cocina" `copias` with lPiraxe, the given printer `copias` with lMulbre (none
// when the name is empty).
std::vector<DestinoComanda> DestinosComanda(const QString &impresora, int copias);

// A row of the queue: one destination of one kitchen job and the copies it already took.
struct ComandaEnCola
{
    qlonglong id = 0;
    QString fichero; // the job's print file, its key
    QString impresora;
    QString nombreDoc;
    int copias = 0;
    int hechas = 0;
    QByteArray datos;
    // The round of this process's retries when the row was written: a retry since may have sent
    // it, so its sender reads the queue again instead of trusting this copy.
    quint64 ronda = 0;
};

// Queues the kitchen job of the print file `ruta`: one row per destination that takes copies,
// with the file's bytes. Inside the transaction open on the terminal's connection (its owner's,
// which commits or rolls it back with the lines it claims), or in a short one of its own.
// Gives the rows written; a failure when the file cannot be read or a row cannot be written.
platform::Result<int> EncolaComanda(
    const QString &impresora, const QString &nombreDoc, const QString &ruta, int copias);
// The same on `db`, with the job's bytes as the caller just wrote them to `ruta`.
platform::Result<int> EncolaComanda(platform::Db &db, const QString &impresora,
    const QString &nombreDoc, const QString &ruta, int copias, const QByteArray &datos);

// A kitchen job to queue: its bytes as the caller wrote them to `ruta`.
struct TrabajoComanda
{
    QString impresora;
    QString nombreDoc;
    QString ruta;
    int copias = 0;
    QByteArray datos;
};
// Queues several kitchen jobs on `db` as EncolaComanda does each, their rows written together.
// Gives each job's rows, in the order of the jobs, for their senders.
platform::Result<std::vector<std::vector<ComandaEnCola>>> EncolaComandas(
    platform::Db &db, const std::vector<TrabajoComanda> &trabajos);

// Where the queue's notices go: unset, each in its message box (the terminal's own path); the
// handheld server gives one that reports to its log and status bar, so that no box holds its
// connections.
using AvisoComandas = std::function<void(const QString &texto)>;

// How many kitchen tickets (print files) of this terminal are still pending.
platform::Result<int> ComandasPendientes();

// Sends the kitchen job of `ruta` to its destinations, queuing it first unless it is already
// queued (a repeat sends only the copies still pending). Every destination is tried; one that
// does not take its copies shows its notice and makes the result false, and the file stays
// until nothing of it is pending. False, silently, when it has no destination (both switches
// off, or only lMulbre and no printer named): nothing is queued.
bool EnviaComandaImpresora(
    const QString &impresora, const QString &nombreDoc, const QString &ruta, int copias);
// The same with the rows the caller has just queued for `ruta` (committed, none sent yet): they
// are sent as they are, without reading the queue back. With none, as above. Each notice goes to
// `aviso` when given.
bool EnviaComandaImpresora(const QString &impresora, const QString &nombreDoc, const QString &ruta,
    int copias, const std::vector<ComandaEnCola> &encoladas, const AvisoComandas &aviso = {});

// The sends from the queue of one process (the windows' and the handhelds' workers) go one at a
// time, so that no row prints twice; a notice box of one waits until the others may go on.

// Sends again this terminal's pending kitchen jobs. True when nothing is left pending; else the
// notice "Comandas pendientes de imprimir en: " with the printers that still refuse (to `aviso`
// when given), and false.
bool ReintentaComandas(const AvisoComandas &aviso = {});

} // namespace kuz::printing
