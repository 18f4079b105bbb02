/*
 * Sends postings, business-date reads and diversion checks to the function of the channel that
 * serves them. The settings are read again on each call and nothing is cached here, so a changed
 * setting takes effect from the next posting. CargaFront and cargaFrontEnCola share canalCargo,
 * which keeps the posting and the answer about it in step; table lines make a shorter choice of
 * their own.
 */
#include "hotel/EnlaceFront.h"

#include "hotel/AlmacenFront.h"
#include "hotel/CanalNube.h"
#include "hotel/CanalSQL.h"
#include "hotel/CanalServicioJSON.h"
#include "hotel/ColaOffline.h"
#include "hotel/DesvioPMS.h"
#include "hotel/FicheroCargos.h"
#include "hotel/InvitacionFront.h"
#include "terminal/Globals.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

#include <utility>

namespace kuz::hotel {

using platform::Db;

EnlaceFront::EnlaceFront(std::shared_ptr<EnlaceHotel> base)
    : EnlaceDelegado(std::move(base))
{ }

Result<bool> EnlaceFront::CompruebaDesvioPMS(int IdDepartamento, int IdCodFormaPago)
{
    // The lower-case name is a different function, so this is not a call to itself.
    return compruebaDesvioPMS(IdDepartamento, IdCodFormaPago);
}

QDate EnlaceFront::LeeFechaHotel(const QString &codigoHotel)
{
    return LeeFechaHotelSQL(terminal::ConexionBD(), codigoHotel, Desvio::actual());
}

Result<int> EnlaceFront::CompruebaDesvioServerPMS(int IdDepartamento, int IdCodFormaPago)
{
    auto r = compruebaDesvioServerPMS(IdDepartamento, IdCodFormaPago);
    if (!r.ok())
        return Result<int>::failureOf(r);
    // A failed check has already returned above, so 0 means the check worked and answered no.
    return *r ? 1 : 0;
}

namespace {

// The channel a charge's posting takes, in the order the settings rank them.
enum class CanalCargo { FrontSQL, Nube, ServicioJSON, ColaOffline, Fichero };

// The first setting that matches wins. With both the SQL link and the cloud PMS switched on, the
// charge goes by SQL and the cloud is not asked. With none of them set, the charges file is what
// remains.
CanalCargo canalCargo()
{
    if (terminal::RutasHotelEnCurso().conexionFrontSQL)
        return CanalCargo::FrontSQL;
    if (terminal::Param.lActivadaConexionPMSCloud != 0)
        return CanalCargo::Nube;
    if (terminal::Param.lActivadaConexionPMSOracle != 0)
        return CanalCargo::ServicioJSON;
    // The two settings are tested differently: any nonzero offline mode counts, but the
    // charges-database setting has to be exactly 1.
    if (terminal::Param.lActivaModoOffline != 0 || terminal::Param.lActivaconexionLobcargoBBDD == 1)
        return CanalCargo::ColaOffline;
    return CanalCargo::Fichero;
}

} // namespace

ResultadoApunte EnlaceFront::CargaFront(Db &db, const CargoFront &cargo)
{
    switch (canalCargo()) {
    case CanalCargo::FrontSQL: {
        PeticionFront p = PeticionFront::deCargo(cargo);
        return ApuntaFrontSQL(db, p);
    }
    case CanalCargo::Nube:
        return CargaFrontNube(db, cargo);
    case CanalCargo::ServicioJSON:
        return CargaFrontServicioJSON(db, cargo);
    case CanalCargo::ColaOffline:
        return EncolaCargoOffline(db, cargo);
    case CanalCargo::Fichero:
        // Leaves the switch for the return below, so the function ends in a return whatever the
        // value is. Without a default case, the compiler can warn when a new channel is added and
        // not handled.
        break;
    }
    return CargaFicheroCargos(db, cargo);
}

// SQL, cloud and JSON answer false. The offline queue answers true, and so does the file channel
// while FicheroCargosActivo() is false.
bool EnlaceFront::cargaFrontEnCola()
{
    // Only the dBase link's two queues stay in the database until the replay; the file link of a
    // front office that keeps no files here writes nothing at all.
    const CanalCargo canal = canalCargo();
    return canal == CanalCargo::ColaOffline
        || (canal == CanalCargo::Fichero && !FicheroCargosActivo());
}

// Chooses among three routes only: SQL, cloud and file. The JSON service and offline settings that
// canalCargo reads are not consulted here.
ResultadoApunte EnlaceFront::CargaFrontMesa(Db &db, const CargoLineaFront &linea)
{
    if (terminal::RutasHotelEnCurso().conexionFrontSQL) {
        PeticionFront p = PeticionFront::deLinea(linea);
        return ApuntaFrontSQL(db, p);
    }
    if (terminal::Param.lActivadaConexionPMSCloud != 0)
        return CargaFrontMesaNube(db, linea);
    return CargaFrontMesaFichero(db, linea);
}

ResultadoApunte EnlaceFront::CargaInvitacionFront(Db &db, const CargoFront &cargo)
{
    // No channel is picked at this level; the charge is handed over whatever canalCargo would
    // answer.
    return ApuntaInvitacionFront(db, cargo);
}

ResultadoApunte EnlaceFront::CargaInvitacionFront2(Db &db, const CargoLineaFront &linea)
{
    return ApuntaInvitacionFront2(db, linea);
}

ResultadoApunte EnlaceFront::CargaFrontBCF(Db &db, const RegistroAlmacen &registro)
{
    return ApuntaAlmacenBCF(db, registro);
}

ResultadoApunte EnlaceFront::CargaFrontBCF2(Db &db, const RegistroAlmacen &registro)
{
    return ApuntaAlmacenBCF2(db, registro);
}

ResultadoApunte EnlaceFront::CargaFrontBLI(Db &db, const RegistroAlmacen &registro)
{
    return ApuntaAlmacenBLI(db, registro);
}

ResultadoApunte EnlaceFront::CargaFrontBLI2(Db &db, const RegistroAlmacen &registro)
{
    return ApuntaAlmacenBLI2(db, registro);
}

Result<bool> EnlaceFront::CompruebaCargoDBF(
    Db &db, const QString &habitacion, const QString &dpto, const QString &documento)
{
    return CompruebaFicheroCargos(db, habitacion, dpto, documento);
}

Result<int> EnlaceFront::BorraCargoDBF(
    Db &db, const QString &habitacion, const QString &dpto, const QString &documento)
{
    // The records CompruebaCargoDBF finds, whatever link posted them.
    return BorraFicheroCargos(db, habitacion, dpto, documento);
}

} // namespace kuz::hotel
