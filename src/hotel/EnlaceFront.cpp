#include "hotel/EnlaceFront.h"

#include "hotel/CanalSQL.h"
#include "hotel/DesvioPMS.h"
#include "terminal/Globals.h"

#include <utility>

namespace kuz::hotel {

using platform::Db;

EnlaceFront::EnlaceFront(std::shared_ptr<EnlaceHotel> base)
    : m_base(std::move(base))
{ }

QString EnlaceFront::AllIncHabitacion(const QVariant &habitacion, int dpto)
{
    return m_base->AllIncHabitacion(habitacion, dpto);
}

QString EnlaceFront::NombreHuespedHabitacion(const QVariant &habitacion, int dpto)
{
    return m_base->NombreHuespedHabitacion(habitacion, dpto);
}

QString EnlaceFront::IdiomaHabitacion(const QVariant &habitacion, int dpto)
{
    return m_base->IdiomaHabitacion(habitacion, dpto);
}

Result<QString> EnlaceFront::ConsultaHabitacion(const QString &habitacion, int IdDepartamento)
{
    return m_base->ConsultaHabitacion(habitacion, IdDepartamento);
}

Result<QString> EnlaceFront::ConsultaHabitacionPMSCloud(
    const QString &habitacion, int IdDepartamento)
{
    return m_base->ConsultaHabitacionPMSCloud(habitacion, IdDepartamento);
}

Result<QString> EnlaceFront::ConsultaFolioPMSCloud(const QString &folio, int IdDepartamento)
{
    return m_base->ConsultaFolioPMSCloud(folio, IdDepartamento);
}

Result<bool> EnlaceFront::CompruebaSaldoHabitacion(
    const QString &habitacion, int IdDepartamento, Importe importe)
{
    return m_base->CompruebaSaldoHabitacion(habitacion, IdDepartamento, importe);
}

Result<bool> EnlaceFront::CompruebaCreditoHabitacion(
    const QString &habitacion, int IdDepartamento, Importe importe)
{
    return m_base->CompruebaCreditoHabitacion(habitacion, IdDepartamento, importe);
}

Result<QString> EnlaceFront::MuestraDetalleHabitacion(const QString &habitacion, int IdDepartamento)
{
    return m_base->MuestraDetalleHabitacion(habitacion, IdDepartamento);
}

Result<bool> EnlaceFront::registraSaldoHabitacion(
    const QString &habitacion, int IdDepartamento, Importe importe)
{
    return m_base->registraSaldoHabitacion(habitacion, IdDepartamento, importe);
}

Result<bool> EnlaceFront::registraCreditoHabitacion(
    const QString &habitacion, int IdDepartamento, Importe importe)
{
    return m_base->registraCreditoHabitacion(habitacion, IdDepartamento, importe);
}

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

ResultadoApunte EnlaceFront::CargaInvitacionFront(Db &db, const CargoFront &cargo)
{
    return m_base->CargaInvitacionFront(db, cargo);
}

ResultadoApunte EnlaceFront::CargaFrontMesa(Db &db, const CargoLineaFront &linea)
{
    if (!lActivaConexionFrontSQL)
        return m_base->CargaFrontMesa(db, linea);
    PeticionFront p = PeticionFront::deLinea(linea);
    return ApuntaFrontSQL(db, p);
}

ResultadoApunte EnlaceFront::CargaInvitacionFront2(Db &db, const CargoLineaFront &linea)
{
    return m_base->CargaInvitacionFront2(db, linea);
}

ResultadoApunte EnlaceFront::CargaFrontBCF(Db &db, const RegistroAlmacen &registro)
{
    return m_base->CargaFrontBCF(db, registro);
}

ResultadoApunte EnlaceFront::CargaFrontBCF2(Db &db, const RegistroAlmacen &registro)
{
    return m_base->CargaFrontBCF2(db, registro);
}

ResultadoApunte EnlaceFront::CargaFrontBLI(Db &db, const RegistroAlmacen &registro)
{
    return m_base->CargaFrontBLI(db, registro);
}

Result<bool> EnlaceFront::CompruebaCargoDBF(
    Db &db, const QString &habitacion, const QString &dpto, const QString &documento)
{
    return m_base->CompruebaCargoDBF(db, habitacion, dpto, documento);
}

} // namespace kuz::hotel
