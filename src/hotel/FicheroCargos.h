#pragma once

#include "hotel/EnlaceHotel.h"

#include "platform/files/DbfAppender.h"
#include <chrono>

#include <QDate>
#include <QString>

#include <utility>
#include <vector>

// The front office's charges file (cFrontOutput), a dBase table this program only appends to.
namespace kuz::hotel {

inline const QString kImposibleActualizarFront = QStringLiteral("Imposible actualizar el Front...");
inline const QString kSinReconexionRed = QStringLiteral("Se Reintento la conexión Sin Éxito");
inline const QString kTituloUnidadRed = QStringLiteral("Unidad de Red Desconectada");
inline const QString kErrorConectarFront = QStringLiteral(
    "Se ha producido un error al conectar con Front, Vuelva a intentar cobrar el ticket");
inline const QString kErrorComprobarTicket
    = QStringLiteral("Error al intentar comprobar el ticket. Vuelva a cerrar el ticket");

// The longest wait for a lock the front office or another terminal holds on one of its dBase
// files: [Hotel] EsperaFicheros of Orbanza.INI, in seconds (5 when missing or not a positive
// number).
std::chrono::milliseconds EsperaFicherosFront();

// Whether the front office keeps its files here (lAdvantage not "0"): else the postings below
// write nothing and answer posted.
bool FicheroCargosActivo();

// A ticket's payment: its charge, tips and donation records. lAdvantage "0" answers posted and
// writes nothing.
ResultadoApunte CargaFicheroCargos(platform::Db &db, const CargoFront &cargo);
// A charged table's share: its charge and tips records (the quantity in CANT, the unit price in
// PRECIO), or its queued rows with lActivaconexionLobcargoBBDD 1.
ResultadoApunte CargaFrontMesaFichero(platform::Db &db, const CargoLineaFront &linea);
// Whether the charges file holds a live record of `habitacion` whose TICKET is `dpto` ("00"),
// a blank and `documento`, whatever link posted it. A file that does not open, or a department
// that is no number, is a failure with the notice to show.
Result<bool> CompruebaFicheroCargos(
    platform::Db &db, const QString &habitacion, const QString &dpto, const QString &documento);
// Marks deleted every live record that CompruebaFicheroCargos would find, each under its record
// lock: how many. The file's failures as there; a record that fails stops the rest.
Result<int> BorraFicheroCargos(
    platform::Db &db, const QString &habitacion, const QString &dpto, const QString &documento);

// What the file writers of the charges file share.

// One record, its fields in the order they are set. A field the front office's file lacks is
// left out, unless it is one that tells the charge (HABITAC, CONCEPTO, CANT, FECHA, PRECIO,
// TICKET): then nothing is written.
using CamposFichero = std::vector<std::pair<QString, platform::RegistroDbf::Valor>>;

// Appends `registros` to the charges file, all of them whole or none. The file that does not
// open gives "Imposible actualizar el Front..." (or, with lCompruebaUnidadRed, the network
// drive is mapped again first); any later failure gives the same notice with the cause. The
// records are outside the caller's transaction: once written, deshaceRollback is false.
ResultadoApunte EscribeFicheroCargos(
    const std::vector<CamposFichero> &registros, const QString &titulo = kTituloApunteFront);

// The TICKET text: the department as at least two digits, a blank and the number ("REGU" for
// a ticket 0 when `regu`).
QString TicketFichero(int dpto, int ticket, bool regu);
// The hotel business date from the front office's parameter file (cFrontPara) of `dpto`.
QDate FechaHotelFichero(int dpto);
// FECHA of a record: today with lFechaHotNo, else the business date of the parameter file.
QDate FechaApunteFichero(int dpto);

} // namespace kuz::hotel
