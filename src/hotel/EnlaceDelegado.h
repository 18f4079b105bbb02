/*
 * Gives the stacked links their shared pass-through layer: EnlaceFront and EnlaceHabitaciones
 * derive from it, override the calls they answer and inherit the rest. In the program's own stack
 * EnlaceFront sits over EnlaceHabitaciones, which sits over the link EnlaceSinHotel() returns. A
 * room lookup therefore passes through EnlaceFront, which does not override it, and is answered
 * one layer down, while a posting is answered at the top.
 */
#pragma once

#include "hotel/EnlaceHotel.h"

#include <memory>

// A link over another one: every call goes to `base` unless the link on top answers it itself.
// The program's links are stacked this way, each adding the channel or the readers it owns.
namespace kuz::hotel {

class EnlaceDelegado : public EnlaceHotel
{
public:
    // `base` must not be null: it is stored without a check and is where the inherited calls end
    // up.
    explicit EnlaceDelegado(std::shared_ptr<EnlaceHotel> base)
        : m_base(std::move(base))
    { }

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
    // Goes together with CargaFront. A layer that overrides one has to override the other, or the
    // answer would describe the channel of a different layer.
    bool cargaFrontEnCola() override;
    ResultadoApunte CargaInvitacionFront(platform::Db &db, const CargoFront &cargo) override;
    ResultadoApunte CargaFrontMesa(platform::Db &db, const CargoLineaFront &linea) override;
    ResultadoApunte CargaInvitacionFront2(platform::Db &db, const CargoLineaFront &linea) override;
    ResultadoApunte CargaFrontBCF(platform::Db &db, const RegistroAlmacen &registro) override;
    ResultadoApunte CargaFrontBCF2(platform::Db &db, const RegistroAlmacen &registro) override;
    ResultadoApunte CargaFrontBLI(platform::Db &db, const RegistroAlmacen &registro) override;
    ResultadoApunte CargaFrontBLI2(platform::Db &db, const RegistroAlmacen &registro) override;
    Result<bool> CompruebaCargoDBF(platform::Db &db, const QString &habitacion, const QString &dpto,
        const QString &documento) override;
    Result<int> BorraCargoDBF(platform::Db &db, const QString &habitacion, const QString &dpto,
        const QString &documento) override;

protected:
    // Shared ownership keeps the lower link alive for as long as this one exists, even when nobody
    // else holds it.
    std::shared_ptr<EnlaceHotel> m_base;
};

} // namespace kuz::hotel
