#pragma once

#include "hotel/CanalSQL.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QString>

// The replay of the postings queued in the posting log (offline mode, charges-database mode),
// through the hotel database's posting procedures, and the offline-mode command that ends with
// it. Each row is posted in a transaction of its own that first claims it, so that a row is
// posted once however many terminals replay at once, and a refused, failed or timed-out posting
// leaves it pending with nothing of it left in the hotel's tables.
namespace kuz::hotel {

inline const QString kTituloModoOffline = QStringLiteral("MODO OFFLINE");
inline const QString kPreguntaDesactivaOffline
    = QStringLiteral("¿Desea desactivar el Modo OFFLINE y realizar los cargos al PMS?");
inline const QString kProcesoTerminado = QStringLiteral("PROCESO TERMINADO");
inline const QString kTituloTraspasoPMS = QStringLiteral("Traspaso de cargos al PMS");
inline const QString kPreguntaConexionPMS
    = QStringLiteral("¿DESEAS ACTIVAR LA CONEXION CON EL PMS BLANCO?");
inline const QString kTituloConexionPMS = QStringLiteral("CONEXION PMS");

// "Hay N cargos pendientes de otros días. ¿Desea cargarlos también?"
QString PreguntaOtrosDias(int pendientes);

// How the replay of one row ended.
enum class EstadoPendiente {
    Cargado, // posted, marked with its folio and item
    NadaQueCargar, // an amount of 0: marked without a posting
    YaCargado, // another run had claimed it: skipped
    Pendiente, // refused, failed or timed out: rolled back, still pending
};

struct ResultadoPendiente
{
    EstadoPendiente estado = EstadoPendiente::Pendiente;
    ResultadoApunte apunte; // the posting's answer and notices
};

// One queued row, by its ID, in a transaction of its own on `db`: claimed, posted under the
// hotel's time-out, marked with the folio and item, committed.
ResultadoPendiente CargaFrontPendiente(platform::Db &db, qint64 id);

struct ResultadoReplay
{
    int cargados = 0;
    int pendientes = 0; // refused or failed in this run
    int otrosDias = 0; // rows of other dates left pending
};

// The run: the pending rows of the hotel business date in ticket order, then, when rows of
// other dates are pending, the question PreguntaOtrosDias and, when accepted, those oldest
// first. Each refusal's notice goes through the notice door. Refused before any row on a site
// that is not on PostgreSQL or has no posting procedures (kSQLNecesitaPostgreSQL).
Result<ResultadoReplay> CargaCargosPendientes(platform::Db &db);

// Queued rows not yet posted, of any date.
Result<int> CuentaCargosPendientes(platform::Db &db);

// The offline-mode command (Command24). `indicadorRojo`: the dialog's indicator shows the mode
// off. Switching on queues every terminal's postings; switching off asks, replays, tells
// "PROCESO TERMINADO" and offers the SQL connection back. Every terminal's parameter rows are
// written in one transaction on ConexionBD; a failure is told and changes nothing.
struct EstadoOffline
{
    bool activo = false; // lActivaModoOffline as it now stands
    bool conexionSQL = false; // lActivaConexionFrontSQL as it now stands
    int pendientes = 0; // rows still pending once the mode is off
};
EstadoOffline ConmutaModoOffline(bool indicadorRojo);

} // namespace kuz::hotel
