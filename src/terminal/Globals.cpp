/*
 * Decides which database connection the calling thread uses, and puts process-wide values back to
 * their starting state. A per-thread pointer, set while a ConexionDelHilo lives, takes precedence;
 * without it the thread gets the process's single connection, created at first use. Routines that
 * call ConexionBD() therefore run unchanged on a worker, provided it installed its connection
 * first.
 */
#include "terminal/Globals.h"

#include "platform/printing/RawPrinter.h"
#include "terminal/Reinicios.h"
#include "terminal/TerminalParams.h"

#include <QSqlDatabase>

#include <utility>

namespace kuz::terminal {

namespace {

thread_local platform::Db *t_delHilo = nullptr;

} // namespace

namespace {

platform::Db &conexionDelProceso()
{
    // Never destroyed: Qt's registry of connections may be gone by the time statics die.
    static platform::Db *db = new platform::Db;
    return *db;
}

} // namespace

platform::Db &ConexionBD()
{
    if (t_delHilo)
        return *t_delHilo;
    return conexionDelProceso();
}

bool VentanasEnTransaccion()
{
    // Asks the process's connection directly: through ConexionBD() a worker would get the answer
    // for its own.
    return conexionDelProceso().inTransaction();
}

// Keeps only the address, so `db` must outlive this object, which has to end on the thread that
// made it.
ConexionDelHilo::ConexionDelHilo(platform::Db &db)
    : m_anterior(std::exchange(t_delHilo, &db))
{ }

ConexionDelHilo::~ConexionDelHilo()
{
    t_delHilo = m_anterior;
}

// The thread_local values (lEsAlbaran, nTiquetActual and others) are reset for the calling thread
// alone; another thread's copies stay as they are.
void resetProcessState()
{
    cRutaPrograma.clear();
    cIDKuz.clear();
    lCodigoHotel.clear();
    lCodigoCadena.clear();
    lCashlogySocketOK = false;
    nCargasPantalla = 0;
    lIdiomaActual = 0;
    nPrimeraPestana = 0;
    nPaginaBotones = -1;
    lAdministrador = false;
    cOrigenLlamada.clear();
    lPermisoConcedido = false;
    nCamareroAutoriza = 0;
    cMonedaDpto.clear();
    lAllIncDpto = false;
    nColorFondo = nColorTexto = nColorTerc = 0;
    cModoPlano.clear();
    nPlanoActual = 1;
    cFicheroPlano.clear();
    nMesaArrastrada = -1;
    lPideCodigoBarras = false;
    lPreguntaPosicionPlato = false;
    nDptoAnterior = nDptoElegido = 0;
    nConexionesServidor = 0;
    lEsAlbaran = false;
    nTiquetActual = nAlbaranActual = nAlbaran = 0;
    cSerieTicket.clear();
    lLeeDeTemporal = false;
    lCuentaDividida = false;
    nTotalCobroEfectivo = {};
    nPideFactura = 0;
    lCopiaPreticket = false;
    nIdClienteTicket = 0;
    cHabitacionAllInc.clear();
    lDtoAbonadoAplicado = false;
    // The layers above keep their own state; each registered how to put it back.
    ejecutaReinicios();
    platform::RawPrinter::shared().configure({});
    for (QString *t : { &cTBAIServidor, &cTBAIPuerto, &cTBAIRazon, &cTBAINif, &cTBAINombreSoftware,
             &cTBAIVersionSoftware, &cTBAILicencia, &cTBAINifSoftware, &cTBAIIndiceCertificado,
             &cTBAINumeroSerie })
        t->clear();
    nTBAIHacienda = 0;
    lTBAIGrabaXML = lTBAIModoTest = lTBAIEnviaSerieFactura = false;
    RespuestaMensaje = 0;
    cFrontInput.clear();
    cFrontOutput.clear();
    cFrontPara.clear();
    nCambioEuro = 0;
    cCajon.clear();
    cDireccion.clear();
    cNIF.clear();
    nTiempoActualizaMesas = 0;
    cIdioma1.clear();
    cIdioma2.clear();
    cIdioma3.clear();
    cIdioma4.clear();
    cTextoDonativo.clear();
    lActivaConexionFrontSQL = false;
    cRutaPeticionCashlogy.clear();
    cRutaRespuestaCashlogy.clear();
    cRutaGuardadoCashlogy.clear();
    DesvioPMS = false;
    DesvioServerPMS = false;
    CodHotelDesvioPMS.clear();
    // Empty again, which differs from a ratio of 0: it means that no window has set one.
    ProporcionAncho.reset();
    ProporcionAlto.reset();
    // A fresh object restores the defaults of TerminalParams, so a field added there needs no line
    // here, unlike the variables above.
    Param = TerminalParams();
}

} // namespace kuz::terminal
