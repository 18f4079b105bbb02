#include "hotel/EnlaceFront.h"

#include "hotel/CanalSQL.h"
#include "hotel/DesvioPMS.h"
#include "terminal/Globals.h"

#include <utility>

namespace kuz::hotel {

using platform::Db;

EnlaceFront::EnlaceFront(std::shared_ptr<EnlaceHotel> base)
    : EnlaceDelegado(std::move(base))
{ }

Result<bool> EnlaceFront::CompruebaDesvioPMS(int IdDepartamento, int IdCodFormaPago)
{
    return compruebaDesvioPMS(IdDepartamento, IdCodFormaPago);
}

QDate EnlaceFront::LeeFechaHotel(const QString &codigoHotel)
{
    return LeeFechaHotelSQL(ConexionBD(), codigoHotel, Desvio::actual());
}

Result<int> EnlaceFront::CompruebaDesvioServerPMS(int IdDepartamento, int IdCodFormaPago)
{
    auto r = compruebaDesvioServerPMS(IdDepartamento, IdCodFormaPago);
    if (!r.ok())
        return Result<int>::failureOf(r);
    return *r ? 1 : 0;
}

ResultadoApunte EnlaceFront::CargaFront(Db &db, const CargoFront &cargo)
{
    if (!lActivaConexionFrontSQL)
        return m_base->CargaFront(db, cargo);
    PeticionFront p = PeticionFront::deCargo(cargo);
    return ApuntaFrontSQL(db, p);
}

ResultadoApunte EnlaceFront::CargaFrontMesa(Db &db, const CargoLineaFront &linea)
{
    if (!lActivaConexionFrontSQL)
        return m_base->CargaFrontMesa(db, linea);
    PeticionFront p = PeticionFront::deLinea(linea);
    return ApuntaFrontSQL(db, p);
}

} // namespace kuz::hotel
