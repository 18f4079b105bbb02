#pragma once

#include "platform/core/Importe.h"
#include "platform/db/Db.h"

#include <QString>

#include <optional>

namespace kuz::terminal {

// Process-wide values set by the start-up and read across the program.
inline QString cRutaPrograma; // the program folder, ending with "/"
inline QString cIDKuz; // the terminal identifier
inline QString lCodigoHotel; // hotel code, "1" by default
inline QString lCodigoCadena; // chain code, "1" by default
inline bool lCashlogySocketOK = false;
inline int nCargasPantalla = 0;
inline int lIdiomaActual = 0; // 1 Spanish, 2 English, 3 French, 4 Italian, 5 Catalan
inline int lIdiomaAnterior = 1; // the language a reprint in another one goes back to
inline int nPrimeraPestana = 0;
inline int nPaginaBotones = -1;
inline bool lAdministrador = false;
// The permission gate of the main menu: the area asked for, the prompt's answer and the staff
// member chosen at the last prompt that got one (the whole staff code).
inline QString cOrigenLlamada;
inline bool lPermisoConcedido = false;
inline int nCamareroAutoriza = 0;
// The catalogue picker flag: non-zero only while a window shows a catalogue window (families,
// products) as a lookup, which then shows its picker layout. The windows name it either way.
inline int lRecargaPaneles = 0;
inline int &lModoConsulta = lRecargaPaneles;
// The document state below is each thread's own: a handheld's bill printed on a worker of the
// handheld server sets and reads its copy, never the screen's.
inline thread_local QString cMonedaDpto; // currency of the current department
inline bool lAllIncDpto = false;
inline int nColorFondo = 0, nColorTexto = 0, nColorTerc = 0;
// The floor-plan designer's editing mode ("Nuevo" or "Restaurar"), the element counter its
// drops raise, the background file last chosen with "Elegir Plano" and the element being
// dragged (-1: none).
inline QString cModoPlano;
inline int nPlanoActual = 1;
inline QString cFicheroPlano;
inline int nMesaArrastrada = -1;
// The current department asks for barcodes (set by the sales screen).
inline bool lPideCodigoBarras = false;
// The current department asks for the seat of each dish (set by the sales screen).
inline bool lPreguntaPosicionPlato = false;
// The sales screen's department memories: the code shown when the department was last
// touched, and the one last taken from the picker; 0 when none.
inline qint16 nDptoAnterior = 0;
inline qint16 nDptoElegido = 0;
// Handheld connections in use.
inline int nConexionesServidor = 0;
// The document being closed or printed, each thread's own (a handheld's charge closes on a
// worker while the screen closes another table): the bill-as-delivery-note switch (PreFactura),
// its ticket and delivery-note numbers (0 for the kind it is not), the delivery-note number a
// bill print or close took, and its series.
inline thread_local bool lEsAlbaran = false;
inline thread_local int nTiquetActual = 0;
inline thread_local int nAlbaranActual = 0;
inline thread_local int nAlbaran = 0;
inline thread_local QString cSerieTicket;
// A table close is printing from the table's staging copy: the bills read and mark it, and
// the paged send selects the slip station.
inline thread_local bool lLeeDeTemporal = false;
// The bill is being split among the diners; a close ends it (the closing thread's own).
inline thread_local bool lCuentaDividida = false;
// The total of the last charge the charging window closed.
inline platform::Importe nTotalCobroEfectivo;
// The sales screen's invoice command is printing the bill (1), and the bill is a copy.
inline thread_local int nPideFactura = 0;
inline thread_local bool lCopiaPreticket = false;
// The customer chosen for the ticket (Clientes.Idcliente), 0 for none.
inline thread_local int nIdClienteTicket = 0;
// The room being charged is on an all-inclusive plan ("S"), and a subscriber's discount was
// applied to the table (a free menu): both shown on the bill's foot.
inline thread_local QString cHabitacionAllInc;
inline thread_local bool lDtoAbonadoAplicado = false;

// TicketBAI signing settings (the TicketBai row, read when the sales screen is built).
inline QString cTBAIServidor, cTBAIPuerto, cTBAIRazon, cTBAINif, cTBAINombreSoftware,
    cTBAIVersionSoftware, cTBAILicencia, cTBAINifSoftware, cTBAIIndiceCertificado, cTBAINumeroSerie;
inline int nTBAIHacienda = 0;
inline bool lTBAIGrabaXML = false;
inline bool lTBAIModoTest = false;
inline bool lTBAIEnviaSerieFactura = false;

// The answer of the question box: -1 accept, 0 cancel or any other closing.
inline int RespuestaMensaje = 0;

// Values of the configuration row (CargaConfiguracion).
inline QString cFrontInput, cFrontOutput, cFrontPara;
inline double nCambioEuro = 0;
inline QString cCajon, cDireccion, cNIF;
// The offer voucher's establishment line, as printed (40 characters).
inline QString cCabeceraBono;
inline int nTiempoActualizaMesas = 0;
inline QString cIdioma1, cIdioma2, cIdioma3, cIdioma4;
inline QString cTextoDonativo;
inline bool lActivaConexionFrontSQL = false;
inline QString cRutaPeticionCashlogy, cRutaRespuestaCashlogy, cRutaGuardadoCashlogy;
// The terminal's own diversion state, which stays off: a payment method's diversion lives in the
// routes of the window or close that took it (terminal/RutasHotel.h).
inline bool DesvioPMS = false;
// The hotel that takes the charge when the payment method in hand diverts it (with DesvioPMS).
inline QString CodHotelDesvioPMS;
// The payment method in hand diverts its charges through the external-server postings (with
// DesvioPMS).
inline bool DesvioServerPMS = false;

// The screen-scale ratios shared by the windows that scale to the screen; empty until one
// of them sets them.
inline std::optional<double> ProporcionAncho;
inline std::optional<double> ProporcionAlto;

// The database connection of the calling thread: the process's own, or the one a thread of
// its own installed (ConexionDelHilo) for the work it runs away from the window thread.
platform::Db &ConexionBD();

// A transaction is open on the process's own connection (the windows' thread's): any thread may
// ask.
bool VentanasEnTransaccion();

// While one lives, ConexionBD() on this thread is `db`: a worker's routines read and write
// through a connection of its own (a Qt connection answers only on the thread that opened it,
// and the process's one stays the window thread's). Nested ones restore the one before.
class ConexionDelHilo
{
public:
    explicit ConexionDelHilo(platform::Db &db);
    ~ConexionDelHilo();
    ConexionDelHilo(const ConexionDelHilo &) = delete;
    ConexionDelHilo &operator=(const ConexionDelHilo &) = delete;

private:
    platform::Db *m_anterior;
};

// Tests: every process-wide value back to its state before the start-up.
void resetProcessState();

} // namespace kuz::terminal
