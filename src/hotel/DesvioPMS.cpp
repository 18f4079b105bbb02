/*
 * Reads a payment method's diversion flags from Formas_Pago and writes the result into the routes
 * in hand. The two public checks share one routine and differ in the flag they test.
 * TomaDesvioFormaPago runs both checks over a given set of routes and restores the terminal's own
 * when a diversion ends. Postings then read the state through Desvio.
 */
#include "hotel/DesvioPMS.h"

#include "data/lookups/Lectura.h"
#include "hotel/EnlaceHotel.h"
#include "terminal/Globals.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

namespace kuz::hotel {

namespace {

using data::lectura::flag;

// Chooses the column that decides under the SQL or cloud link; with the dBase link it has no
// effect.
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
    // Returns before the routes are touched, so an unknown method leaves them as they were.
    if (!r->has_value())
        return false;
    const QSqlRecord &f = **r;
    const bool desvioSQL = flag(f.value(0));
    const bool servidor = flag(f.value(1));
    const bool ruta = flag(f.value(2));
    // Set where the routes in hand live: a close's own copy, else the terminal's settings.
    terminal::RutasHotel rutas = terminal::RutasHotelEnCurso();
    // Changes only the local copy; nothing takes effect until FijaRutasHotel is called.
    const auto tomaHotel = [&] {
        rutas.codHotelDesvio = f.value(3).isNull() ? QStringLiteral("0") : f.value(3).toString();
        rutas.desvioServer = servidor;
    };
    if (rutas.conexionFrontSQL || terminal::Param.lActivadaConexionPMSCloud != 0) {
        const bool si = prueba == PorDesvioSQL ? desvioSQL : servidor;
        if (si) {
            tomaHotel();
            terminal::FijaRutasHotel(rutas);
        }
        return si;
    }
    // Once this has switched the SQL link on, a later check over the same routes takes the branch
    // above and tests its own flag.
    if (desvioSQL) {
        tomaHotel();
        rutas.conexionFrontSQL = true;
        terminal::FijaRutasHotel(rutas);
        return true;
    }
    if (!ruta)
        return false;
    // All three paths are replaced together, so none of the previous set remains.
    rutas.frontInput = textoONada(f.value(4));
    rutas.frontOutput = textoONada(f.value(5));
    rutas.frontPara = textoONada(f.value(6));
    rutas.desvioServer = servidor;
    terminal::FijaRutasHotel(rutas);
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

void TomaDesvioFormaPago(terminal::RutasHotel &rutas, int idDepartamento, int idCodFormaPago)
{
    // The link's checks set what they find in the routes in hand: these, while they run.
    terminal::RutasHotelDelCierre enCurso(rutas);
    terminal::RutasHotel &r = enCurso.rutas();
    // The diversion check goes first because it may switch the link that the server check then
    // looks at. A failed check is handled like a negative answer.
    const auto desvio = CompruebaDesvioPMS(idDepartamento, idCodFormaPago);
    if (desvio.ok() && *desvio) {
        r.desvioPMS = true;
        const auto servidor = CompruebaDesvioServerPMS(idDepartamento, idCodFormaPago);
        r.desvioServer = servidor.ok() && *servidor != 0;
        rutas = r;
        return;
    }
    // Needed only when leaving a diversion; otherwise the paths and the link switch stay as they
    // are.
    if (r.desvioPMS) {
        // What the diversion replaced: the terminal's own, which no diversion rewrites; the
        // hotel it named stays as it was.
        terminal::RutasHotel propias = terminal::RutasHotelDelTerminal();
        propias.codHotelDesvio = r.codHotelDesvio;
        r = propias;
    }
    r.desvioPMS = false;
    r.desvioServer = false;
    rutas = r;
}

Desvio Desvio::actual()
{
    // Copies the values, so later route changes do not alter a Desvio already taken.
    const terminal::RutasHotel rutas = terminal::RutasHotelEnCurso();
    return { rutas.desvioPMS, rutas.desvioServer, rutas.codHotelDesvio };
}

QString Desvio::hotel() const
{
    // The diverted code counts only while the diversion is on, so a code left over from an earlier
    // one is ignored.
    return pms ? codigoHotel : terminal::lCodigoHotel;
}

} // namespace kuz::hotel
