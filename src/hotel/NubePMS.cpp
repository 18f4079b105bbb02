#include "hotel/NubePMS.h"

#include "hotel/EnlaceHotel.h"

namespace kuz::hotel::nube {

// Until the cloud side is built every lookup finds nothing and every list stays as it is.

platform::Result<QString> ConsultaHabitacionPMSCloud(const QString &, int)
{
    return kSinConexionFrontOffice;
}

platform::Result<QString> ConsultaFolioPMSCloud(const QString &, int)
{
    return kSinConexionFrontOffice;
}

void ActualizaHabitacionesPMS() { }
void CargaFoliosPMSCloud() { }
void CargaFoliosPMSCloudFijo() { }
void CargaHabitacionesPMSOracle() { }

} // namespace kuz::hotel::nube
