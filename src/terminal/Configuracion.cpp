/*
 * Loads the installation's settings from the first row of one table into process-wide variables.
 * Columns are read by position, so the SELECT list and the indexes below must change together. A
 * Null is handled in one of three ways: it clears the variable, leaves the earlier value, or stops
 * the load with a failure naming the column. Param has to be loaded first, because one of its
 * values decides whether the Cashlogy paths are copied.
 */
#include "terminal/Configuracion.h"

#include "terminal/Enlaces.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

namespace kuz::terminal {

using namespace platform;

namespace {

QString texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

platform::Status falta(const QString &columna)
{
    return platform::Status::failure(
        QStringLiteral("La columna %1 de Configuracion no tiene valor").arg(columna));
}

} // namespace

platform::Status CargaConfiguracion()
{
    auto fila = ConexionBD().first(QStringLiteral(
        "SELECT cFrontInput, cFrontOutput, cFrontPara, CambioEuro, Cajon, Direccion, NIF, "
        "TiempoActualizaMesas, Idioma1, Idioma2, Idioma3, Idioma4, TextoDonativo, "
        "ActivaConexionFrontSQL, RutaPeticionCashlogy, RutaRespuestaCashlogy, "
        "RutaGuardadoCashlogy, CabeceraBono FROM Configuracion ORDER BY ID LIMIT 1"));
    if (!fila.ok())
        return platform::Status::failure(fila.error());
    // An empty text passes this test; only a missing row or a Null in either path leads to the
    // set-up.
    if (!fila.value() || fila.value()->value(0).isNull() || fila.value()->value(1).isNull()) {
        // The installation is not set up yet.
        if (enlacesTerminal().configuracionAusente)
            enlacesTerminal().configuracionAusente();
        return {};
    }
    const QSqlRecord &r = *fila.value();
    cFrontInput = r.value(0).toString().trimmed();
    cFrontOutput = r.value(1).toString().trimmed();
    cFrontPara = texto(r.value(2)).trimmed();
    nCambioEuro = r.value(3).isNull() ? 0.0 : r.value(3).toDouble();
    cCajon = texto(r.value(4));
    cDireccion = texto(r.value(5));
    cNIF = texto(r.value(6));
    // Taken out of column order, ahead of the first required value, so a failure below still
    // leaves it filled.
    cCabeceraBono = texto(r.value(17));
    if (r.value(7).isNull())
        return falta(QStringLiteral("TiempoActualizaMesas"));
    nTiempoActualizaMesas = r.value(7).toInt();
    cIdioma1 = texto(r.value(8));
    cIdioma2 = texto(r.value(9));
    cIdioma3 = texto(r.value(10));
    cIdioma4 = texto(r.value(11));
    if (!r.value(12).isNull())
        cTextoDonativo = r.value(12).toString();
    if (r.value(13).isNull())
        return falta(QStringLiteral("ActivaConexionFrontSQL"));
    lActivaConexionFrontSQL = r.value(13).toInt() != 0;
    // With 0 here the three paths keep what they held, as each does for a Null column.
    if (Param.lActivaCajonCashlogy != 0) {
        if (!r.value(14).isNull())
            cRutaPeticionCashlogy = r.value(14).toString();
        if (!r.value(15).isNull())
            cRutaRespuestaCashlogy = r.value(15).toString();
        if (!r.value(16).isNull())
            cRutaGuardadoCashlogy = r.value(16).toString();
    }
    return {};
}

} // namespace kuz::terminal
