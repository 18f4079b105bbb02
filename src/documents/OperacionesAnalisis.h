#pragma once

#include "charging/MovimientoDocumento.h"
#include "closing/ProcesoZ.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QString>

#include <functional>

// The administrator's operations on past documents of the history window: a closed document
// redone as the open tables ABON and POSI, a ticket copied back to the open tables, another
// customer put on a ticket, and the day's lines of a department moved to history by hand. Each
// changes the database in one transaction or not at all; the routines ask nothing and show
// nothing (the commands of the window do).
namespace kuz::documents {

inline const QString kProcesoTerminado = QStringLiteral("Proceso Terminado.");
inline const QString kAvisoRehacer
    = QStringLiteral("Atención! Se procedera a crear 2 mesas(ABON, POSI), una con las lineas de "
                     "Abono de ese Ticket y otra con las lineas Positivas ");
inline const QString kAvisoCopiaMesa
    = QStringLiteral("Atención! Se procedera a crear la misma mesa pero con 'C' delante");
inline const QString kDebesElegirDpto = QStringLiteral("Debes elegir Departamento");
inline const QString kTicketActualizado = QStringLiteral("Ticket Actualizado Correctamente");
inline const QString kNoExisteTiquet = QStringLiteral("No existe ese Tiquet");
inline const QString kSinTicketSeleccionado = QStringLiteral("No hay ningún ticket seleccionado");
inline const QString kProcesoZConcluido = QStringLiteral("Proceso Z concluído...");
inline const QString kMesaBloqueadaOtro = QStringLiteral("Mesa Bloqueada por otro Usuario");
// %1: the table.
inline const QString kMesaEnUsoOtro
    = QStringLiteral("Otro terminal está usando la mesa %1, inténtelo de nuevo");

// How a past document is found in TiraZ: by its ticket or its delivery-note number.
enum class NumeroDocumento { Tiquet, Albaran };

// Runs inside the operation's transaction, once the department's row is locked and the lines
// are read: where tests let another terminal in.
using GanchoOperacion = std::function<void()>;

// Whether TiraZ has a line with that number on hotel date `fecha`, in any department.
platform::Result<bool> existeDocumentoFecha(
    platform::Db &db, NumeroDocumento tipo, int numero, const QDate &fecha);

// The document's lines of the department, on every hotel date, become the open tables ABON
// (units, club discount, donation and, where the first payment is not 0, the payments negated,
// with the time of the run) and POSI (as they were, without payments); this department's
// earlier ABON and POSI go first. A table held by another terminal refuses; a document without
// lines in the department changes nothing ("Proceso Terminado.").
charging::ResultadoRecuperacion RehaceDocumento(platform::Db &db, int departamento,
    NumeroDocumento tipo, int numero, const QString &idKuz, const GanchoOperacion &gancho = {});

// The ticket's lines of the department, on every hotel date, become open lines of "C" + their
// table, without number or payments; a table that has lines takes them after its last. A line
// number another terminal booked meanwhile runs the copy once more; a second time refuses with
// kMesaEnUsoOtro.
charging::ResultadoRecuperacion CopiaTicketAbiertas(platform::Db &db, int departamento, int nTiquet,
    const QString &idKuz, const GanchoOperacion &gancho = {});

// Every line of the ticket in the department, on any date, gets the customer; how many lines
// changed.
platform::Result<int> ModificaClienteTicket(
    platform::Db &db, int departamento, int nTiquet, int cliente);

// The department's lines of Tira with Fecha from `desde` to `hasta` go to TiraZ by hand (the Z
// move with kZAMano). `trasLeer` runs between the read of the lines and their move.
closing::ResultadoZ CierreManual(platform::Db &db, int departamento, const QDate &desde,
    const QDate &hasta, const GanchoOperacion &trasLeer = {});

// The four commands, under their menu items of the history window.
void registraOperacionesAnalisis();

} // namespace kuz::documents
