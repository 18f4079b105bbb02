#include "hotel/DesvioPMS.h"

#include "data/lookups/Lectura.h"
#include "hotel/EnlaceHotel.h"
#include "terminal/Configuracion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

namespace kuz::hotel {

namespace {

using data::lectura::flag;

enum Prueba { PorDesvioSQL, PorServidor };

QString textoONada(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

Result<bool> comprueba(int idDepartamento, int idCodFormaPago, Prueba prueba)
{
    // Answered from the department's payment methods when a close has read them already.
    auto r = data::lectura::fila(
        QStringLiteral("SELECT DesvioPMSSQL, DesvioServerPMS, DesvioRuta, CodHotelDesvioPMS, "
                       "cRutaInput, cRutaOutput, cRutaPara FROM Formas_Pago "
                       "WHERE IdDepartamento = ? AND IdCodFormaPago = ? LIMIT 1"),
        { idDepartamento, idCodFormaPago });
    if (!r.ok())
        return Result<bool>::failureOf(r);
    if (!r->has_value())
        return false;
    const QSqlRecord &f = **r;
    const bool desvioSQL = flag(f.value(0));
    const bool servidor = flag(f.value(1));
    const bool ruta = flag(f.value(2));
    const auto tomaHotel = [&] {
        terminal::CodHotelDesvioPMS
            = f.value(3).isNull() ? QStringLiteral("0") : f.value(3).toString();
        DesvioServerPMS = servidor;
    };
    if (terminal::lActivaConexionFrontSQL || terminal::Param.lActivadaConexionPMSCloud != 0) {
        const bool si = prueba == PorDesvioSQL ? desvioSQL : servidor;
        if (si)
            tomaHotel();
        return si;
    }
    if (desvioSQL) {
        tomaHotel();
        terminal::lActivaConexionFrontSQL = true;
        return true;
    }
    if (!ruta)
        return false;
    terminal::cFrontInput = textoONada(f.value(4));
    terminal::cFrontOutput = textoONada(f.value(5));
    terminal::cFrontPara = textoONada(f.value(6));
    DesvioServerPMS = servidor;
    return true;
}

} // namespace

Result<bool> compruebaDesvioPMS(int idDepartamento, int idCodFormaPago)
{
    return comprueba(idDepartamento, idCodFormaPago, PorDesvioSQL);
}

Result<bool> compruebaDesvioServerPMS(int idDepartamento, int idCodFormaPago)
{
    return comprueba(idDepartamento, idCodFormaPago, PorServidor);
}

void TomaDesvioFormaPago(int idDepartamento, int idCodFormaPago)
{
    const auto desvio = CompruebaDesvioPMS(idDepartamento, idCodFormaPago);
    if (desvio.ok() && *desvio) {
        terminal::DesvioPMS = true;
        const auto servidor = CompruebaDesvioServerPMS(idDepartamento, idCodFormaPago);
        DesvioServerPMS = servidor.ok() && *servidor != 0;
        return;
    }
    const bool desviado = terminal::DesvioPMS;
    terminal::DesvioPMS = false;
    DesvioServerPMS = false;
    if (desviado)
        if (const platform::Status st = terminal::CargaConfiguracion(); !st.ok())
            qWarning("No se pudo leer de nuevo la configuración: %s", qPrintable(st.error()));
}

Desvio Desvio::actual()
{
    return { terminal::DesvioPMS, DesvioServerPMS, terminal::CodHotelDesvioPMS };
}

QString Desvio::hotel() const
{
    return pms ? codigoHotel : terminal::lCodigoHotel;
}

} // namespace kuz::hotel
