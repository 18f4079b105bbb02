/*
 * Takes the business date from the first source that applies: the clock, the hotel's SQL link, the
 * cloud front office or the dBase file. That source decides alone: if its date is unusable the
 * result is invalid, and no later one is tried.
 */
#include "closing/FechaNegocio.h"

#include "common/FechaHotel.h"
#include "common/Rutas.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "terminal/Globals.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

namespace kuz::closing {

namespace {

QDate usable(const QDate &d)
{
    // 30 December 1899 passes isValid(), so it is turned into the null date callers test for.
    return d.isValid() && d != QDate(1899, 12, 30) ? d : QDate();
}

QDate deFichero(int departamento)
{
    const terminal::RutasHotel rutas = terminal::RutasHotelEnCurso();
    return common::LeeFechaHotelDBF(common::ExtraeCarpeta(rutas.frontPara),
        common::ExtraeNombreSinExtension(rutas.frontPara), QStringLiteral("dBase III;"),
        QString::number(departamento));
}

} // namespace

QDate fechaNegocio(ReglaFecha regla, int departamento)
{
    const bool hoy = terminal::Param.lFechaHotNo != u"0";
    // Report headings still take the hotel's date here, so they can differ from their Z's.
    if (hoy && (regla == ReglaFecha::Z || regla == ReglaFecha::Caja))
        return platform::Clock::now().date();
    if (terminal::RutasHotelEnCurso().conexionFrontSQL)
        return usable(hotel::LeeFechaHotel(terminal::lCodigoHotel));
    // Caja and Comprimido go on to the file even with the cloud connection active.
    if (terminal::Param.lActivadaConexionPMSCloud != 0
        && (regla == ReglaFecha::Informe || regla == ReglaFecha::Z))
        return usable(common::LeeFechaHotelPMSCloud());
    return usable(deFichero(departamento));
}

} // namespace kuz::closing
