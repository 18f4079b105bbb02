#pragma once

#include "hotel/CreditoHabitacion.h"
#include "hotel/EnlaceHotel.h"
#include "hotel/FuentesHabitacion.h"

#include <memory>

// The room side of the hotel link: room answers, bill facts, the room's detail, and the credit
// and deposit checks with their records, each reader over the room source the terminal's
// settings pick. Postings, diversions and the business date are those of `postings`.
namespace kuz::hotel {

class EnlaceHabitaciones : public EnlaceHotel
{
public:
    explicit EnlaceHabitaciones(std::shared_ptr<EnlaceHotel> postings);

    QString AllIncHabitacion(const QVariant &habitacion, int dpto) override;
    QString NombreHuespedHabitacion(const QVariant &habitacion, int dpto) override;
    QString IdiomaHabitacion(const QVariant &habitacion, int dpto) override;
    Result<QString> ConsultaHabitacion(const QString &habitacion, int IdDepartamento) override;
    Result<QString> ConsultaHabitacionPMSCloud(
        const QString &habitacion, int IdDepartamento) override;
    Result<QString> ConsultaFolioPMSCloud(const QString &folio, int IdDepartamento) override;
    Result<QString> MuestraDetalleHabitacion(
        const QString &habitacion, int IdDepartamento) override;
    Result<bool> CompruebaSaldoHabitacion(
        const QString &habitacion, int IdDepartamento, Importe importe) override;
    Result<bool> CompruebaCreditoHabitacion(
        const QString &habitacion, int IdDepartamento, Importe importe) override;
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
    std::shared_ptr<EnlaceHotel> m_postings;
};

// The answer for an occupied room of the file or the cache: the trimmed guest, " (", the
// reservation, ")".
QString HuespedYReserva(const FichaHabitacion &ficha);
// The detail text of an occupied room's record (lines joined by CR LF).
QString DetalleHabitacion(const FichaHabitacion &ficha, bool conFianza);

} // namespace kuz::hotel
