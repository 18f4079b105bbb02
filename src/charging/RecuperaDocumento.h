#pragma once

#include "charging/MovimientoDocumento.h"
#include "data/tira/ClaveDocumento.h"
#include "platform/db/Db.h"

#include <QString>

#include <functional>

// Bringing a closed document of the day back to the open tables, so that it can be changed and
// charged again. Each move is one transaction: the document's lines are read again (and locked)
// inside it, copied to the open table in one statement and exactly those rows deleted, so two
// terminals recovering one document never both get it, and a failure leaves lines and charge as
// they were. The routines ask nothing: the caller asks its questions first and shows the notice
// they hand back.
namespace kuz::charging {

inline const QString kMesaYaAbierta = QStringLiteral("Esa Mesa ya se encuentra Abierta");
inline const QString kTicketNoRecuperable = QStringLiteral("No se puede recuperar ese Ticket");
inline const QString kMesaRecuperada = QStringLiteral("Se ha Recuperado Correctamente la Mesa");
inline const QString kDptoTicketNecesario
    = QStringLiteral("Debes indicar el Departamento del Ticket");
inline const QString kTituloErrorRecuperacion = QStringLiteral("Error de Recuperación");
inline const QString kTituloAvisoRecuperacion = QStringLiteral("Aviso de Recuperación");
// The table a recovery with cancellation opens, and the one it empties first.
inline const QString kMesaPositivo = QStringLiteral("POSI");
inline const QString kMesaAbono = QStringLiteral("ABON");

// The front-office recovery's first check, before the table is asked for: the document's
// lines are there and the front office holds its charge (the link's CompruebaCargoDBF, charge
// key: the department with two digits, a blank and the document's number).
ResultadoRecuperacion CompruebaCargoRecuperable(
    platform::Db &db, const data::ClaveDocumento &clave);

// Front-office recovery: the document's lines go to the open table `mesa` of its department as
// a pending table (every column kept but Mesa, Edo and Turno), and the link deletes its charge
// records last before the commit (BorraCargoDBF). Refused when the table is open, when the lines
// are gone (a Z took them) or when the front office no longer holds the charge.
ResultadoRecuperacion RecuFac(
    platform::Db &db, const data::ClaveDocumento &clave, const QString &mesa);

// Reopening: the document's lines go back under their own table, or under "R" + table when that
// table is open, as a pending table with the payments, waiter, room and guest cleared; the
// numbers go too when PreFactura is not "0" and the bill is a delivery note (lEsAlbaran).
ResultadoRecuperacion RecuperaCuenta(platform::Db &db, const data::ClaveDocumento &clave);

// What the cancellation of the document answered.
enum class EstadoAnulacion {
    Hecha, // committed
    Rehusada, // the user or a check said no; it told why
    Fallida,
    NoDisponible, // this installation cannot cancel documents
};
// Cancels the document with its questions, documents and prints. An empty one (until documents
// can be cancelled) makes the recovery answer "Opción no disponible" with nothing changed.
using Anulacion = std::function<EstadoAnulacion(platform::Db &, const data::ClaveDocumento &)>;

// Recovery with cancellation: the document is cancelled by `anula` and, only when that is done
// (committed), a positive copy of its lines without payments opens the table "POSI", and the open
// lines of "ABON" of the document's department are deleted in the same transaction. The document
// itself stays in Tira beside its cancellation.
ResultadoRecuperacion Recupera(
    platform::Db &db, const data::ClaveDocumento &clave, const Anulacion &anula = {});

// After a cancellation: the cancelled document's lines open again as table "R" + its table, not
// yet charged (number, room, tips and payments cleared, everything else kept), beside the
// document, which stays in Tira. Refused when that table is open.
ResultadoRecuperacion ReabreMesaAnulada(platform::Db &db, const data::ClaveDocumento &clave);

} // namespace kuz::charging
