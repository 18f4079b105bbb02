#pragma once

#include "hotel/EnlaceHotel.h"

#include <memory>

// The program's own link to the hotel. Each posting picks its channel once, at its start: the
// SQL link (lActivaConexionFrontSQL) posts through the hotel database's procedures; any other
// choice keeps the channel of `base` (the offline queue of the posting log until the other
// channels are built). Room facts and lookups are those of `base`; the diversion checks and the
// business date are the hotel database's.
namespace kuz::hotel {

class EnlaceFront : public EnlaceHotel
{
public:
    explicit EnlaceFront(std::shared_ptr<EnlaceHotel> base);

    QString AllIncHabitacion(const QVariant &habitacion, int dpto) override;
    QString NombreHuespedHabitacion(const QVariant &habitacion, int dpto) override;
    QString IdiomaHabitacion(const QVariant &habitacion, int dpto) override;
    Result<QString> ConsultaHabitacion(const QString &habitacion, int IdDepartamento) override;
    Result<QString> ConsultaHabitacionPMSCloud(
        const QString &habitacion, int IdDepartamento) override;
    Result<QString> ConsultaFolioPMSCloud(const QString &folio, int IdDepartamento) override;
    Result<bool> CompruebaSaldoHabitacion(
        const QString &habitacion, int IdDepartamento, Importe importe) override;
    Result<bool> CompruebaCreditoHabitacion(
        const QString &habitacion, int IdDepartamento, Importe importe) override;
    Result<QString> MuestraDetalleHabitacion(
        const QString &habitacion, int IdDepartamento) override;
    Result<bool> registraSaldoHabitacion(
        const QString &habitacion, int IdDepartamento, Importe importe) override;
    Result<bool> registraCreditoHabitacion(
        const QString &habitacion, int IdDepartamento, Importe importe) override;

    Result<bool> CompruebaDesvioPMS(int IdDepartamento, int IdCodFormaPago) override;
    QDate LeeFechaHotel(const QString &codigoHotel) override;
    Result<int> CompruebaDesvioServerPMS(int IdDepartamento, int IdCodFormaPago) override;

    ResultadoApunte CargaFront(platform::Db &db, const CargoFront &cargo) override;
    ResultadoApunte CargaInvitacionFront(platform::Db &db, const CargoFront &cargo) override;
    ResultadoApunte CargaFrontMesa(platform::Db &db, const CargoLineaFront &linea) override;
    ResultadoApunte CargaInvitacionFront2(platform::Db &db, const CargoLineaFront &linea) override;
    ResultadoApunte CargaFrontBCF(platform::Db &db, const RegistroAlmacen &registro) override;
    ResultadoApunte CargaFrontBCF2(platform::Db &db, const RegistroAlmacen &registro) override;
    ResultadoApunte CargaFrontBLI(platform::Db &db, const RegistroAlmacen &registro) override;
    Result<bool> CompruebaCargoDBF(platform::Db &db, const QString &habitacion, const QString &dpto,
        const QString &documento) override;

private:
    std::shared_ptr<EnlaceHotel> m_base;
};

} // namespace kuz::hotel
