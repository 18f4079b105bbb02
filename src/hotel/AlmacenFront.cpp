#include "hotel/AlmacenFront.h"

namespace kuz::hotel {

using platform::Db;

namespace {
const QString kSinAlmacen
    = QStringLiteral("Los ficheros de almacén no están disponibles en este terminal");
}

ResultadoApunte ApuntaAlmacenBCF(Db &, const RegistroAlmacen &)
{
    return ResultadoApunte::fallido(kSinAlmacen);
}

ResultadoApunte ApuntaAlmacenBCF2(Db &, const RegistroAlmacen &)
{
    return ResultadoApunte::fallido(kSinAlmacen);
}

ResultadoApunte ApuntaAlmacenBLI(Db &, const RegistroAlmacen &)
{
    return ResultadoApunte::fallido(kSinAlmacen);
}

ResultadoApunte ApuntaAlmacenBLI2(Db &, const RegistroAlmacen &)
{
    return ResultadoApunte::fallido(kSinAlmacen);
}

} // namespace kuz::hotel
