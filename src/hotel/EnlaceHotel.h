#pragma once

#include "data/hotel/CargoFront.h"
#include "data/tira/ClaveDocumento.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"
#include "terminal/Reinicios.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

// The link to the hotel's front office, as the rest of the program sees it: one interface over
// whatever channel the site uses, so that callers never branch on the channel. The program's
// own link reads the rooms from the source the terminal's settings pick (EnlaceHabitaciones);
// a link that knows no room has facts "", lookups that answer "No hay Conexión con Front
// Office..." and checks and diversions that are false, so a room charge is refused, never
// accepted blind; its postings wait in the posting log.
namespace kuz::hotel {

using platform::Importe;
using platform::Result;
using platform::Status;

// What a posting to the front office answered. Nothing to post counts as done.
enum class EstadoApunte {
    Apuntado,
    NadaQueApuntar,
    Rechazado, // the front office said no
    Fallido, // the front office or its files could not be reached
};

// The notice of a close whose posting failed; an invitation's own title.
inline const QString kAvisoApunteFront
    = QStringLiteral("No se ha podido efectuar el apunte en Front Office...");
inline const QString kTituloApunteFront = QStringLiteral("Error de apunte en FRONT");
inline const QString kTituloApunteInvitacion
    = QStringLiteral("Error de apunte en FRONT (Invitación)");

struct ResultadoApunte
{
    EstadoApunte estado = EstadoApunte::Apuntado;
    // The notice the owner shows after its roll-back when the posting did not go (title and
    // text); empty when it went.
    QString titulo;
    QString aviso;
    // Why, as the link tells it (its own message, or the driver's error), for the error log.
    QString motivo;
    // The link's own notice (text and title), shown by the owner after its roll-back and
    // before its own; empty when the link has none to give.
    QString avisoEnlace;
    QString tituloEnlace;
    // The error-log row the link asks for (its number, e.g. "9999", with `motivo` as its
    // description), written by the owner after its roll-back; empty when it asks for none.
    QString codigoError;
    // The posting lives on the caller's connection, so the owner's roll-back undoes it. False
    // once it reached the hotel: the owner records it after its roll-back
    // (RegistraApunteEntregado).
    bool deshaceRollback = true;
    // Failed with its delivery unknown: the request left and no answer came (a time-out, a
    // connection cut after it was sent), so the hotel may hold it. The owner records it after
    // its roll-back as unconfirmed, and the next close asks before posting it again.
    bool sinConfirmar = false;

    bool ok() const
    {
        return estado == EstadoApunte::Apuntado || estado == EstadoApunte::NadaQueApuntar;
    }
    // Failed, with the close's notice under `titulo`.
    static ResultadoApunte fallido(QString motivo, const QString &titulo = kTituloApunteFront);
    // Failed with its delivery unknown; the link's notice tells `motivo` and asks to check the
    // front office.
    static ResultadoApunte sinConfirmacion(
        const QString &motivo, const QString &titulo = kTituloApunteFront);
    // The request reached the hotel, which said no (or never reached it): nothing to undo.
    static ResultadoApunte enviado(EstadoApunte estado, QString motivo);
};

// What the owner records of a posting after its roll-back (RegistraApunteEntregado).
enum class EntregaApunte {
    Ninguna, // nothing reached the hotel, or the roll-back undoes it
    Hecha, // it reached the hotel
    SinConfirmar, // it may have
};
EntregaApunte EntregaDe(const ResultadoApunte &r);

// A posting is a value the close keeps below the hotel link.
using data::CargoFront;

// One line of a product posted on its own (CargaFrontMesa, CargaInvitacionFront2).
struct CargoLineaFront
{
    int dptoCargo = 0;
    QString turno;
    int documento = 0;
    QString habitacion; // room, front-office code or invitation code
    QString nombre; // guest, or the invitation kind
    int comensales = 0;
    double unidades = 0;
    Importe precio; // unit price
    Importe tips;
    Importe comida;
    Importe bebida;
    Importe otros;
    bool ivaIncluido = false;
    QString texto;
    int dpto = 0;
    int formaPago = 0;
    QString modo; // "" a charge, "Anular" a cancellation
    QString invitado; // CargaInvitacionFront2's guest name
    int camarero = 0;
    int dptoVista = 0; // as in CargoFront
    int camareroVista = 0;
    bool produccion = false;
    QString mesa; // as in CargoFront
};

// The ticket's record in the stock files (CargaFrontBCF, CargaFrontBCF2, CargaFrontBLI).
struct RegistroAlmacen
{
    int dpto = 0;
    QString turno;
    int ticket = 0;
    QString habitacion;
    QString nombre;
    int comensales = 0;
    Importe importe;
    // The slot with VAT and without its tips, as the ticket has it: the summary's VAT is what
    // it holds over `importe`, as the ticket and its fiscal record split it. Unset: worked out
    // from `importe`.
    std::optional<Importe> importeIva;
    Importe tips;
    Importe comida;
    Importe bebida;
    Importe otros;
    int camarero = 0;
    int formaPago = 0;
    QString textoIva;
    Importe importe2;
    int albaran = 0;
    QString modo;
    // The table a close is charging: its lines are still in the close's staging copy, not yet
    // in Tira; empty for a closed document.
    QString mesa;
    // The document a cancellation takes back (CargaFrontBLI2): the lines its charge sent go
    // again with their units turned, under `ticket`.
    std::optional<data::ClaveDocumento> anulado;
};

// What a room lookup answers instead of a guest: every one of them refuses a room charge.
inline const QString kHabitacionLibre = QStringLiteral("Habitación Libre...");
inline const QString kHabitacionInexistente = QStringLiteral("Habitación Inexistente...");
inline const QString kHabitacionLibreOInexistente
    = QStringLiteral("Habitación Libre o Inexistente");
inline const QString kSinConexionFrontOffice
    = QStringLiteral("No hay Conexión con Front Office...");
inline const QString kSinConexionFront = QStringLiteral("No hay Conexión con Front...");
inline const QString kOpcionNoDisponible = QStringLiteral("Opción no disponible");

// True for any of the lookup answers above: the text names no guest.
bool EsAvisoConsultaHabitacion(const QString &texto);

class EnlaceHotel
{
public:
    virtual ~EnlaceHotel() = default;

    // The trimmed all-inclusive flag of an occupied room with a reservation; "" when the room
    // is not found or not occupied.
    virtual QString AllIncHabitacion(const QVariant &habitacion, int dpto) = 0;
    // The guest's name for printed bills; a free or unknown room answers what the link says
    // for it (a fixed text or "").
    virtual QString NombreHuespedHabitacion(const QVariant &habitacion, int dpto) = 0;
    // The guest's language code; "" when the hotel gives none.
    virtual QString IdiomaHabitacion(const QVariant &habitacion, int dpto) = 0;

    // What follows has a refusing answer by default, so that a link built for some facts only
    // never accepts a room charge it cannot check.

    // The guest and reservation of an occupied room on the configured front-office source, or
    // one of the lookup answers above. A failure is a fault of the link, not an answer.
    virtual Result<QString> ConsultaHabitacion(const QString &habitacion, int IdDepartamento);
    // The same from the cloud front office, by room code and by folio code.
    virtual Result<QString> ConsultaHabitacionPMSCloud(
        const QString &habitacion, int IdDepartamento);
    virtual Result<QString> ConsultaFolioPMSCloud(const QString &folio, int IdDepartamento);
    // The detail of an occupied room (board, persons, stay, other guests) for the charging
    // window; "" while the link keeps no room file, or for a room it does not find. A failure
    // leaves the window's text as it is (the hotel database link, a free room).
    virtual Result<QString> MuestraDetalleHabitacion(const QString &habitacion, int IdDepartamento);

    // The checks only test: nothing is recorded, so a refused or abandoned charge leaves the
    // room's balance and credit as they were. The close records the amount (below) inside its
    // own transaction.
    // The prepaid balance of the occupied room covers `importe`.
    virtual Result<bool> CompruebaSaldoHabitacion(
        const QString &habitacion, int IdDepartamento, Importe importe);
    // Charging `importe` keeps the room within its credit limit.
    virtual Result<bool> CompruebaCreditoHabitacion(
        const QString &habitacion, int IdDepartamento, Importe importe);
    // Records `importe` as spent on the room's balance, and in its credit, each only while the
    // deposit or the limit still covers it: false when nothing was recorded (another terminal
    // took it first), and the close is then refused.
    virtual Result<bool> registraSaldoHabitacion(
        const QString &habitacion, int IdDepartamento, Importe importe);
    virtual Result<bool> registraCreditoHabitacion(
        const QString &habitacion, int IdDepartamento, Importe importe);

    // Charges paid with that method go to another hotel's front office (a link may note the
    // diverted hotel for its postings); false for a method the department lacks.
    virtual Result<bool> CompruebaDesvioPMS(int IdDepartamento, int IdCodFormaPago);
    // The hotel's business date through the hotel database; an invalid date (no date) while
    // the link has no SQL channel or the hotel gives none.
    virtual QDate LeeFechaHotel(const QString &codigoHotel);
    // The same, reached through the external-server postings; not 0 means true.
    virtual Result<int> CompruebaDesvioServerPMS(int IdDepartamento, int IdCodFormaPago);

    // Postings of a close, made on the close's connection `db` (inside its transaction). By
    // default they fail: a link that cannot post never lets a charge through unposted.
    virtual ResultadoApunte CargaFront(platform::Db &db, const CargoFront &cargo);
    // CargaFront queues its postings on the caller's connection (the posting log's rows for the
    // replay), so the caller's roll-back takes them back and nothing leaves before its commit;
    // or it sends nothing at all. False by default: a link's postings are taken to leave as they
    // are made.
    virtual bool cargaFrontEnCola();
    virtual ResultadoApunte CargaInvitacionFront(platform::Db &db, const CargoFront &cargo);
    virtual ResultadoApunte CargaFrontMesa(platform::Db &db, const CargoLineaFront &linea);
    virtual ResultadoApunte CargaInvitacionFront2(platform::Db &db, const CargoLineaFront &linea);
    virtual ResultadoApunte CargaFrontBCF(platform::Db &db, const RegistroAlmacen &registro);
    virtual ResultadoApunte CargaFrontBCF2(platform::Db &db, const RegistroAlmacen &registro);
    virtual ResultadoApunte CargaFrontBLI(platform::Db &db, const RegistroAlmacen &registro);
    // The lines of a closed ticket found by department and ticket number (re-issue and
    // cancellation of documents); only `dpto` and `ticket` of `registro` are read.
    virtual ResultadoApunte CargaFrontBLI2(platform::Db &db, const RegistroAlmacen &registro);
    // Whether the front office holds the charge of `documento` of `dpto` to `habitacion`.
    virtual Result<bool> CompruebaCargoDBF(
        platform::Db &db, const QString &habitacion, const QString &dpto, const QString &documento);
    // Deletes the front office's charge records of `documento` of `dpto` to `habitacion` (a
    // recovered document): how many were deleted. By default it fails with "Opción no
    // disponible", so that a link that cannot delete never lets the lines move back.
    virtual Result<int> BorraCargoDBF(
        platform::Db &db, const QString &habitacion, const QString &dpto, const QString &documento);
};

// A line posted on its own as a payment of its whole amount, under the guest or invited name
// `nombre`: how the queue keeps it and how a delivered one is found again.
CargoFront CargoDeLinea(const CargoLineaFront &linea, const QString &nombre);

// The title of the SQL link's own notices.
inline const QString kTituloErrorCargando = QStringLiteral("Error cargando a Front");

// How a queued posting is dated and what it keeps beside the payment.
struct ModoCola
{
    QDate fecha; // the rows' date; invalid for today's
    bool baseCargos = false; // charges-database mode: the reason goes with the charge row
    // Whole units of a line posted on its own, `cargo.importe` and its shares then per unit.
    int unidades = 1;
};

// The postings of a link without a channel of its own: queued as offline rows of the posting
// log (EncolaCargoFront), answering posted; nothing to post when amount and tips are 0.
ResultadoApunte EncolaApunte(platform::Db &db, const CargoFront &cargo,
    const QString &titulo = kTituloApunteFront, const ModoCola &modo = {});

// Queues `cargo` for a later replay as the offline rows of the posting log (a charge row when
// its amount is not 0, a tips row when its tips are not 0), on `db`: inside the caller's
// transaction, so that its roll-back takes them away too. Each row keeps the hotel the
// payment's diversion points at (Codigohot, DesvioServerPMS), so that its replay goes there.
platform::Status EncolaCargoFront(
    platform::Db &db, const CargoFront &cargo, const ModoCola &modo = {});

// While one lives, the rows EncolaCargoFront queues on its connection wait in it, in order,
// instead of going one statement each: its owner writes them together (escribe) before its
// commit, or drops those after a mark (a ticket whose postings are taken back).
class ColaEnLote
{
public:
    explicit ColaEnLote(platform::Db &db);
    ~ColaEnLote();
    ColaEnLote(const ColaEnLote &) = delete;
    ColaEnLote &operator=(const ColaEnLote &) = delete;
    size_t marca() const { return m_filas.size(); }
    void descarta(size_t marca);
    platform::Status escribe();
    // The one gathering the rows of `db`, or none.
    static ColaEnLote *de(const platform::Db &db);
    void anade(QVariantList fila) { m_filas.push_back(std::move(fila)); }

private:
    platform::Db &m_db;
    ColaEnLote *m_anterior;
    std::vector<QVariantList> m_filas;
};

// The guest text's reservation number ("GARCIA~80571~" is 80571); 0 when it carries none.
int ReservaDeNombre(const QString &nombre);

// The log row of a payment that is not posted: `cargo.importe` is the row's amount with VAT,
// `cargo.tips` the ticket's tips; the series prefix, the currency and the hotel code as the
// terminal holds them.
platform::Status RegistraCargoContado(platform::Db &db, const CargoFront &cargo,
    const QString &prefijoSerie, const QString &moneda, const QString &codigoHotel);

// A posting that reached the hotel in a close that was then rolled back, as payment row `fila`
// of table `mesa`: written by the owner after its roll-back, so that the next close of that
// table counts an identical posting (row, method, room, amount) as made. `entrega` SinConfirmar
// logs one whose delivery is unknown (Entregado 2), which that close asks about.
platform::Status RegistraApunteEntregado(platform::Db &db, const CargoFront &cargo,
    const QString &mesa, int fila, EntregaApunte entrega = EntregaApunte::Hecha);
Result<bool> ApunteYaEntregado(
    platform::Db &db, const CargoFront &cargo, const QString &mesa, int fila);
// The close that makes such a posting again takes one logged row of it as its own (not
// delivered any more, its document number): true when there was one, and nothing is to post.
// An unconfirmed row still there fails the close: only ConfirmaApuntesSinConfirmar, before the
// close's transaction, may settle it.
Result<bool> AsumeApunteEntregado(
    platform::Db &db, const CargoFront &cargo, const QString &mesa, int fila);
// The same for the row `id` already found (Entregado 1 or 2): true when it counts as made.
Result<bool> AsumeApunteEntregadoFila(
    platform::Db &db, const CargoFront &cargo, const QVariant &id, int entregado);
// Asks, with no transaction open, about every unconfirmed posting of table `mesa` of `dpto`
// whether the front office holds it: yes keeps it as delivered (the close takes it as made),
// no drops it (the close posts it again). Asking inside the close would hold its locks for as
// long as the question stays on the screen.
// What a posting's table key belongs to, for the words of a refusal that names it.
enum class OrigenApunte { Mesa, Documento, CierreZ };
platform::Status ConfirmaApuntesSinConfirmar(
    platform::Db &db, int dpto, const QString &mesa, OrigenApunte origen = OrigenApunte::Mesa);
// The same for `mesa` in every department: a cancelled document's postings.
platform::Status ConfirmaApuntesSinConfirmar(platform::Db &db, const QString &mesa);
// The question asked of an unconfirmed posting, and the close's refusal while one is unsettled.
QString PreguntaApunteSinConfirmar(const CargoFront &cargo);
QString AvisoApunteSinConfirmar(const CargoFront &cargo);

// Whether the posting log holds a row of that department and ticket.
Result<bool> ExisteCargoFront(platform::Db &db, const QString &dpto, int ticket);

// The link every caller uses.
EnlaceHotel &EnlaceInstalado();
// Installs `enlace` for the whole process; nullptr puts back the program's own link.
void InstalaEnlaceHotel(std::shared_ptr<EnlaceHotel> enlace);
// Start-up state (tests): the program's own link (EnlaceFront) over its room side
// (EnlaceHabitaciones), which posts as the link that knows no room: its postings are queued as
// offline rows of the posting log and answer posted; its file check finds what it queued; its
// stock-file writes fail, so a site that keeps them refuses the charge rather than lose its
// records.
void ReiniciaEnlaceHotel();
// The hotel layer's whole start-up state: the link.
inline const terminal::Reinicio reinicioEstadoHotel { QStringLiteral("hotel/EnlaceHotel"),
    &ReiniciaEnlaceHotel };
// The link that knows no room, on its own.
std::shared_ptr<EnlaceHotel> EnlaceSinHotel();

// The installed link's answers.
QString AllIncHabitacion(const QVariant &habitacion, int dpto);
QDate LeeFechaHotel(const QString &codigoHotel);
QString NombreHuespedHabitacion(const QVariant &habitacion, int dpto);
QString IdiomaHabitacion(const QVariant &habitacion, int dpto);
Result<QString> ConsultaHabitacion(const QString &habitacion, int IdDepartamento);
Result<QString> ConsultaHabitacionPMSCloud(const QString &habitacion, int IdDepartamento);
Result<QString> ConsultaFolioPMSCloud(const QString &folio, int IdDepartamento);
Result<QString> MuestraDetalleHabitacion(const QString &habitacion, int IdDepartamento);
Result<bool> CompruebaSaldoHabitacion(
    const QString &habitacion, int IdDepartamento, Importe importe);
Result<bool> CompruebaCreditoHabitacion(
    const QString &habitacion, int IdDepartamento, Importe importe);
Result<bool> CompruebaDesvioPMS(int IdDepartamento, int IdCodFormaPago);
Result<int> CompruebaDesvioServerPMS(int IdDepartamento, int IdCodFormaPago);
ResultadoApunte CargaFront(platform::Db &db, const CargoFront &cargo);
bool CargaFrontEnCola();
ResultadoApunte CargaInvitacionFront(platform::Db &db, const CargoFront &cargo);
ResultadoApunte CargaFrontMesa(platform::Db &db, const CargoLineaFront &linea);
ResultadoApunte CargaInvitacionFront2(platform::Db &db, const CargoLineaFront &linea);
ResultadoApunte CargaFrontBCF(platform::Db &db, const RegistroAlmacen &registro);
ResultadoApunte CargaFrontBCF2(platform::Db &db, const RegistroAlmacen &registro);
ResultadoApunte CargaFrontBLI(platform::Db &db, const RegistroAlmacen &registro);
ResultadoApunte CargaFrontBLI2(platform::Db &db, const RegistroAlmacen &registro);
Result<bool> CompruebaCargoDBF(
    platform::Db &db, const QString &habitacion, const QString &dpto, const QString &documento);
Result<int> BorraCargoDBF(
    platform::Db &db, const QString &habitacion, const QString &dpto, const QString &documento);

} // namespace kuz::hotel
