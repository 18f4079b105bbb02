#pragma once

#include "hotel/EnlaceDelegado.h"

#include <memory>

// The program's own link to the hotel. Each posting picks its channel once, at its start, in
// this order: the SQL link (lActivaConexionFrontSQL) through the hotel database's procedures,
// the cloud PMS, the JSON hotel service, then the dBase link: the offline queue, the
// charges-database queue or the front office's charges file. Room facts and lookups are those
// of `base`; the diversion checks and the business date are the hotel database's.
namespace kuz::hotel {

class EnlaceFront : public EnlaceDelegado
{
public:
    explicit EnlaceFront(std::shared_ptr<EnlaceHotel> base);

    Result<bool> CompruebaDesvioPMS(int IdDepartamento, int IdCodFormaPago) override;
    QDate LeeFechaHotel(const QString &codigoHotel) override;
    Result<int> CompruebaDesvioServerPMS(int IdDepartamento, int IdCodFormaPago) override;

    ResultadoApunte CargaFront(platform::Db &db, const CargoFront &cargo) override;
    bool cargaFrontEnCola() override;
    ResultadoApunte CargaFrontMesa(platform::Db &db, const CargoLineaFront &linea) override;
    ResultadoApunte CargaInvitacionFront(platform::Db &db, const CargoFront &cargo) override;
    ResultadoApunte CargaInvitacionFront2(platform::Db &db, const CargoLineaFront &linea) override;
    ResultadoApunte CargaFrontBCF(platform::Db &db, const RegistroAlmacen &registro) override;
    ResultadoApunte CargaFrontBCF2(platform::Db &db, const RegistroAlmacen &registro) override;
    ResultadoApunte CargaFrontBLI(platform::Db &db, const RegistroAlmacen &registro) override;
    ResultadoApunte CargaFrontBLI2(platform::Db &db, const RegistroAlmacen &registro) override;
    Result<bool> CompruebaCargoDBF(platform::Db &db, const QString &habitacion, const QString &dpto,
        const QString &documento) override;
    Result<int> BorraCargoDBF(platform::Db &db, const QString &habitacion, const QString &dpto,
        const QString &documento) override;
};

} // namespace kuz::hotel
