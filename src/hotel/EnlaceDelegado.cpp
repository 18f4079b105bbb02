/*
 * Passes each call on to another hotel link, m_base, with the same arguments, and hands its answer
 * back unchanged. No method here tests m_base, so it must point to a link before the first call.
 * Nothing is cached or translated, so results, failures included, are those of m_base. When m_base
 * calls one of its own methods, that call does not pass through this object.
 */
#include "hotel/EnlaceDelegado.h"

namespace kuz::hotel {

using platform::Db;

// The room travels as a QVariant, so a null one reaches m_base still null and not as an empty
// text.
QString EnlaceDelegado::AllIncHabitacion(const QVariant &habitacion, int dpto)
{
    return m_base->AllIncHabitacion(habitacion, dpto);
}

QString EnlaceDelegado::NombreHuespedHabitacion(const QVariant &habitacion, int dpto)
{
    return m_base->NombreHuespedHabitacion(habitacion, dpto);
}

QString EnlaceDelegado::IdiomaHabitacion(const QVariant &habitacion, int dpto)
{
    return m_base->IdiomaHabitacion(habitacion, dpto);
}

Result<QString> EnlaceDelegado::ConsultaHabitacion(const QString &habitacion, int IdDepartamento)
{
    // The room is not trimmed or checked on the way; m_base gets it as the caller wrote it.
    return m_base->ConsultaHabitacion(habitacion, IdDepartamento);
}

Result<QString> EnlaceDelegado::ConsultaHabitacionPMSCloud(
    const QString &habitacion, int IdDepartamento)
{
    return m_base->ConsultaHabitacionPMSCloud(habitacion, IdDepartamento);
}

Result<QString> EnlaceDelegado::ConsultaFolioPMSCloud(const QString &folio, int IdDepartamento)
{
    return m_base->ConsultaFolioPMSCloud(folio, IdDepartamento);
}

Result<bool> EnlaceDelegado::CompruebaSaldoHabitacion(
    const QString &habitacion, int IdDepartamento, Importe importe)
{
    return m_base->CompruebaSaldoHabitacion(habitacion, IdDepartamento, importe);
}

Result<bool> EnlaceDelegado::CompruebaCreditoHabitacion(
    const QString &habitacion, int IdDepartamento, Importe importe)
{
    return m_base->CompruebaCreditoHabitacion(habitacion, IdDepartamento, importe);
}

Result<QString> EnlaceDelegado::MuestraDetalleHabitacion(
    const QString &habitacion, int IdDepartamento)
{
    return m_base->MuestraDetalleHabitacion(habitacion, IdDepartamento);
}

Result<bool> EnlaceDelegado::registraSaldoHabitacion(
    const QString &habitacion, int IdDepartamento, Importe importe)
{
    // Forwarded exactly once, which matters for a recording call: a second one could count the
    // amount twice.
    return m_base->registraSaldoHabitacion(habitacion, IdDepartamento, importe);
}

Result<bool> EnlaceDelegado::registraCreditoHabitacion(
    const QString &habitacion, int IdDepartamento, Importe importe)
{
    return m_base->registraCreditoHabitacion(habitacion, IdDepartamento, importe);
}

Result<bool> EnlaceDelegado::CompruebaDesvioPMS(int IdDepartamento, int IdCodFormaPago)
{
    return m_base->CompruebaDesvioPMS(IdDepartamento, IdCodFormaPago);
}

// The return type is a plain QDate with no room for an error text, so a caller can only test
// whether the date is valid.
QDate EnlaceDelegado::LeeFechaHotel(const QString &codigoHotel)
{
    return m_base->LeeFechaHotel(codigoHotel);
}

// The answer is an int where CompruebaDesvioPMS gives a bool; TomaDesvioFormaPago takes any value
// other than 0 as yes.
Result<int> EnlaceDelegado::CompruebaDesvioServerPMS(int IdDepartamento, int IdCodFormaPago)
{
    return m_base->CompruebaDesvioServerPMS(IdDepartamento, IdCodFormaPago);
}

ResultadoApunte EnlaceDelegado::CargaFront(Db &db, const CargoFront &cargo)
{
    // The caller's own connection is passed on by reference, so m_base can work inside a
    // transaction the caller has open on it. The other posting methods do the same.
    return m_base->CargaFront(db, cargo);
}

bool EnlaceDelegado::cargaFrontEnCola()
{
    // Asked again at each call, so the answer follows m_base if its state changes.
    return m_base->cargaFrontEnCola();
}

ResultadoApunte EnlaceDelegado::CargaInvitacionFront(Db &db, const CargoFront &cargo)
{
    return m_base->CargaInvitacionFront(db, cargo);
}

ResultadoApunte EnlaceDelegado::CargaFrontMesa(Db &db, const CargoLineaFront &linea)
{
    return m_base->CargaFrontMesa(db, linea);
}

ResultadoApunte EnlaceDelegado::CargaInvitacionFront2(Db &db, const CargoLineaFront &linea)
{
    return m_base->CargaInvitacionFront2(db, linea);
}

ResultadoApunte EnlaceDelegado::CargaFrontBCF(Db &db, const RegistroAlmacen &registro)
{
    return m_base->CargaFrontBCF(db, registro);
}

ResultadoApunte EnlaceDelegado::CargaFrontBCF2(Db &db, const RegistroAlmacen &registro)
{
    return m_base->CargaFrontBCF2(db, registro);
}

ResultadoApunte EnlaceDelegado::CargaFrontBLI(Db &db, const RegistroAlmacen &registro)
{
    return m_base->CargaFrontBLI(db, registro);
}

ResultadoApunte EnlaceDelegado::CargaFrontBLI2(Db &db, const RegistroAlmacen &registro)
{
    return m_base->CargaFrontBLI2(db, registro);
}

Result<bool> EnlaceDelegado::CompruebaCargoDBF(
    Db &db, const QString &habitacion, const QString &dpto, const QString &documento)
{
    return m_base->CompruebaCargoDBF(db, habitacion, dpto, documento);
}

Result<int> EnlaceDelegado::BorraCargoDBF(
    Db &db, const QString &habitacion, const QString &dpto, const QString &documento)
{
    // The number inside the Result is the one m_base gives; it is not reduced to yes or no here.
    return m_base->BorraCargoDBF(db, habitacion, dpto, documento);
}

} // namespace kuz::hotel
