#pragma once

#include "charging/CajonCobro.h"
#include "data/cierre/CierreMesa.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>
#include <QStringList>

#include <functional>

#include <optional>
#include <vector>

// The notes of cash-machine operations under way. A machine collects inside the close's
// transaction, and money it took no roll-back gives back; a kill after it took the money and
// before the commit would leave the table open with nothing on record, and the next charge would
// ask the machine again. So each operation is noted, and the note committed, on the notes'
// connection of the hotel postings (hotel::ConexionNotasEnVuelo) before the machine is asked;
// the close that keeps it, or the log row of a roll-back, writes the note's key in the database
// in its own transaction. A note left without its key belongs to a close that died midway.
namespace kuz::charging {

// Notes the operation of machine `cajon` for `p`, committed before the machine is asked: the
// note's key. A failure is told before anything is asked.
platform::Result<QString> AnotaCobroCajon(
    platform::Db &db, const QString &cajon, const PeticionCajon &p);
// Inside the close's transaction on `db`: the close keeps what the machine did; the key commits
// with it.
platform::Status CierraCobroCajon(platform::Db &db, const QString &clave);
// The machine took nothing: the note goes.
void BorraCobroCajon(platform::Db &db, const QString &clave);
// Once the transaction that wrote the keys has committed: the notes and their keys go.
void TerminaCobrosCajon(platform::Db &db, const std::vector<data::NotaCajon> &n);

// Whether this process wrote a note it has not cleared: only then may an operation of its own
// have left one behind (a terminal's start settles those a dead process left).
bool HayCobrosCajonPendientes();
// Before an operation that may ask a machine (a close, a cancellation, a modification): while
// HayCobrosCajonPendientes(), ResuelveCobrosCajon of every note of this terminal; otherwise
// nothing, at no cost.
platform::Result<QStringList> ResuelveCobrosCajonPendientes(platform::Db &db);

// Machine `cajon` asked for `p` by `espera`, inside the caller's transaction on `db`, its note
// written first: what the machine did. The note goes at once when the machine moved nothing;
// otherwise it joins `notas`, which the caller settles as its transaction ends (TerminaCobrosCajon
// after the commit, RegistraConNotasCajon after a roll-back). With `registraPagado`, a sale the
// machine paid is logged should the transaction roll back. A note that cannot be written refuses
// the sale before the machine is asked.
FinCajon PideAlCajon(platform::Db &db, CajonCobro &cajon, const PeticionCajon &p,
    const std::function<FinCajon()> &espera, std::vector<data::NotaCajon> &notas,
    bool registraPagado);

// After the caller's roll-back: `registros` writes its log rows, and the notes' keys go with them
// in one transaction (with the row of each note's `registro`, followed by `motivo` when given);
// then the notes go. A transaction that cannot commit leaves the notes for the next settling.
void RegistraConNotasCajon(platform::Db &db, const std::vector<data::NotaCajon> &notas,
    const std::function<void()> &registros, const QString &motivo = {}, int ticket = 0,
    int albaran = 0);

// With no transaction open: this terminal's notes that a close which died midway left (of table
// `mesa` of `dpto`, or every one when none is given) are each logged for the machine's
// reconciliation, with its key in one transaction, and go. The notices for the person, one a
// note; none when there was nothing to settle (or another terminal settled it first).
platform::Result<QStringList> ResuelveCobrosCajon(
    platform::Db &db, std::optional<std::pair<int, QString>> mesa = std::nullopt);

// Before a charge of table `mesa` of `dpto`, with no transaction open: what
// ResuelveCobrosCajonPendientes settles, and the table's notes that a terminal no longer running
// left (a close of it killed there midway), each logged and told once, whichever terminal comes
// across it first. A running terminal's note is its own operation, or its own to settle.
platform::Result<QStringList> ResuelveCobrosCajonDeMesa(
    platform::Db &db, int dpto, const QString &mesa);

// Before a cancellation or a modification of the document of whole key `documento`
// (PeticionCajon::documento), with no transaction open: the same for the notes of that
// document's refunds and sales, whichever of the two left them.
platform::Result<QStringList> ResuelveCobrosCajonDeDocumento(
    platform::Db &db, const QString &documento);

// The title of those notices.
inline const QString kTituloCobroCajon = QStringLiteral("Cobro con cajón sin cerrar");

} // namespace kuz::charging
