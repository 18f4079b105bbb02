#pragma once

#include "hotel/EnlaceDelegado.h"

#include <memory>

// The program's own link to the hotel. Each posting picks its channel once, at its start: the
// SQL link (lActivaConexionFrontSQL) posts through the hotel database's procedures; any other
// choice keeps the channel of `base` (the offline queue of the posting log until the other
// channels are built). Room facts and lookups are those of `base`; the diversion checks and the
// business date are the hotel database's.
namespace kuz::hotel {

class EnlaceFront : public EnlaceDelegado
{
public:
    explicit EnlaceFront(std::shared_ptr<EnlaceHotel> base);

    Result<bool> CompruebaDesvioPMS(int IdDepartamento, int IdCodFormaPago) override;
    QDate LeeFechaHotel(const QString &codigoHotel) override;
    Result<int> CompruebaDesvioServerPMS(int IdDepartamento, int IdCodFormaPago) override;

    ResultadoApunte CargaFront(platform::Db &db, const CargoFront &cargo) override;
    ResultadoApunte CargaFrontMesa(platform::Db &db, const CargoLineaFront &linea) override;
};

} // namespace kuz::hotel
