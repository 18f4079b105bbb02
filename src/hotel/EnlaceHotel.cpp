/*
 * Keeps the installed hotel link and the posting log in OperacionesCargosFront. The free functions
 * near the end hand their calls to the link in instalado(), which is built on first use and can be
 * replaced; EnlaceHotel's own methods are the answers of a link that overrides nothing.
 * EncolaCargoFront writes rows for the replay, directly or through a ColaEnLote. Deliveries are
 * logged with Entregado at 1 when made and 2 when unconfirmed; a person settles the unconfirmed
 * ones outside any transaction, and a later close adopts a matching row by setting it to 0.
 */
#include "hotel/EnlaceHotel.h"

#include "common/Avisos.h"
#include "data/lookups/ConceptosHotel.h"
#include "hotel/ApuntesEnVuelo.h"
#include "hotel/DesvioPMS.h"
#include "hotel/EnlaceFront.h"
#include "hotel/EnlaceHabitaciones.h"
#include "platform/core/Clock.h"
#include "terminal/Globals.h"

#include <QDateTime>
#include <QSqlRecord>

#include <algorithm>
#include <optional>
#include <utility>

namespace kuz::hotel {

using platform::Clock;
using platform::Db;

namespace {

const QString kSinAlmacen
    = QStringLiteral("Los ficheros de almacén no están disponibles en este terminal");

ResultadoApunte encola(Db &db, const CargoFront &cargo, const QString &titulo = kTituloApunteFront)
{
    return EncolaApunte(db, cargo, titulo);
}

// The link that knows no room: the base under the program's own link, whose channels take every
// posting; used on its own, it queues each posting in the posting log for the replay.
class SinHotel : public EnlaceHotel
{
public:
    QString AllIncHabitacion(const QVariant &, int) override { return {}; }
    QString NombreHuespedHabitacion(const QVariant &, int) override { return {}; }
    QString IdiomaHabitacion(const QVariant &, int) override { return {}; }

    ResultadoApunte CargaFront(Db &db, const CargoFront &cargo) override
    {
        return encola(db, cargo);
    }
    // Has to agree with CargaFront above, which always writes to the log.
    bool cargaFrontEnCola() override { return true; }
    ResultadoApunte CargaInvitacionFront(Db &db, const CargoFront &cargo) override
    {
        return encola(db, cargo, kTituloApunteInvitacion);
    }
    ResultadoApunte CargaFrontMesa(Db &db, const CargoLineaFront &linea) override
    {
        // The second argument becomes the charge's name, and EncolaCargoFront takes the
        // reservation number out of that name.
        return encola(db, CargoDeLinea(linea, linea.nombre));
    }
    ResultadoApunte CargaInvitacionFront2(Db &db, const CargoLineaFront &linea) override
    {
        // The invited guest's name is used here, so the reservation is read from it and not from
        // linea.nombre. No title is passed, so a failure carries the ordinary posting title.
        return encola(db, CargoDeLinea(linea, linea.invitado));
    }
    Result<bool> CompruebaCargoDBF(
        Db &db, const QString &habitacion, const QString &dpto, const QString &documento) override
    {
        bool dptoOk = false;
        bool documentoOk = false;
        const int d = dpto.trimmed().toInt(&dptoOk);
        const int n = documento.trimmed().toInt(&documentoOk);
        // Department and document are compared as integers. Text that is not a number cannot match
        // a row, so the answer is no and the query is skipped.
        if (!dptoOk || !documentoOk)
            return false;
        // ProcesarSQL = 1 is the value EncolaCargoFront writes, so only rows queued that way are
        // counted.
        auto r = db.scalar(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront "
                                          "WHERE Hab = ? AND Dpto = ? AND Ticket = ? "
                                          "AND ProcesarSQL = 1"),
            { habitacion, d, n });
        if (!r.ok())
            return Result<bool>::failureOf(r);
        return r->toInt() > 0;
    }
};

// The program's own link: the room side over the link that queues its postings.
std::shared_ptr<EnlaceHotel> propio()
{
    // The order of the layers decides who answers: postings stop at EnlaceFront, room questions at
    // EnlaceHabitaciones, and the bottom link is left with what neither overrides.
    return std::make_shared<EnlaceFront>(std::make_shared<EnlaceHabitaciones>(EnlaceSinHotel()));
}

// Returns a reference so that InstalaEnlaceHotel can assign through it. The local static is built
// at the first call, not at program start.
std::shared_ptr<EnlaceHotel> &instalado()
{
    static std::shared_ptr<EnlaceHotel> enlace = propio();
    return enlace;
}

} // namespace

ResultadoApunte EncolaApunte(
    Db &db, const CargoFront &cargo, const QString &titulo, const ModoCola &modo)
{
    // Both amounts have to be zero to skip the posting: a charge of 0 with a tip of 5 is still
    // queued, as a tip row alone.
    if (cargo.importe.isZero() && cargo.tips.isZero()) {
        ResultadoApunte r;
        r.estado = EstadoApunte::NadaQueApuntar;
        return r;
    }
    const Status s = EncolaCargoFront(db, cargo, modo);
    if (!s.ok())
        return ResultadoApunte::fallido(s.error(), titulo);
    // The default result reports the posting as logged; it makes no claim that the hotel has
    // received it.
    return {};
}

std::shared_ptr<EnlaceHotel> EnlaceSinHotel()
{
    return std::make_shared<SinHotel>();
}

// The defaults for text lookups return the no-connection notice as a successful answer, so the
// caller shows it where the guest would go.
Result<QString> EnlaceHotel::ConsultaHabitacion(const QString &, int)
{
    return kSinConexionFrontOffice;
}

Result<QString> EnlaceHotel::ConsultaHabitacionPMSCloud(const QString &, int)
{
    return kSinConexionFrontOffice;
}

Result<QString> EnlaceHotel::MuestraDetalleHabitacion(const QString &, int)
{
    return QString();
}

Result<QString> EnlaceHotel::ConsultaFolioPMSCloud(const QString &, int)
{
    return kSinConexionFrontOffice;
}

// The four credit and deposit defaults refuse, so a link that knows no rooms never lets a charge
// through on credit.
Result<bool> EnlaceHotel::CompruebaSaldoHabitacion(const QString &, int, Importe)
{
    return false;
}

Result<bool> EnlaceHotel::CompruebaCreditoHabitacion(const QString &, int, Importe)
{
    return false;
}

Result<bool> EnlaceHotel::registraSaldoHabitacion(const QString &, int, Importe)
{
    return false;
}

Result<bool> EnlaceHotel::registraCreditoHabitacion(const QString &, int, Importe)
{
    return false;
}

Result<bool> EnlaceHotel::CompruebaDesvioPMS(int, int)
{
    return false;
}

// An invalid date tells the caller that this link has no business date to offer.
QDate EnlaceHotel::LeeFechaHotel(const QString &)
{
    return {};
}

Result<int> EnlaceHotel::CompruebaDesvioServerPMS(int, int)
{
    return 0;
}

// Fills the reason, the title and the standard notice in one place; the two builders below start
// from it and change what differs.
ResultadoApunte ResultadoApunte::fallido(QString motivo, const QString &titulo)
{
    ResultadoApunte r;
    r.estado = EstadoApunte::Fallido;
    r.motivo = std::move(motivo);
    r.titulo = titulo;
    r.aviso = kAvisoApunteFront;
    return r;
}

// For a posting that may or may not have reached the hotel. Undoing the local transaction would
// not take it back there, hence deshaceRollback false, and EntregaDe reports it as unconfirmed.
ResultadoApunte ResultadoApunte::sinConfirmacion(const QString &motivo, const QString &titulo)
{
    ResultadoApunte r = fallido(motivo, titulo);
    r.avisoEnlace = motivo + QStringLiteral(": compruébelo en el Front Office");
    r.tituloEnlace = titulo;
    r.sinConfirmar = true;
    r.deshaceRollback = false;
    return r;
}

// Starts as a failure only to get the texts filled in; the given state then replaces Fallido. What
// was sent stays sent, so a rollback does not undo it.
ResultadoApunte ResultadoApunte::enviado(EstadoApunte estado, QString motivo)
{
    ResultadoApunte r = fallido(std::move(motivo));
    r.estado = estado;
    r.deshaceRollback = false;
    return r;
}

EntregaApunte EntregaDe(const ResultadoApunte &r)
{
    // Tested first because an unconfirmed result also carries the Fallido state and would
    // otherwise come out as no delivery.
    if (r.sinConfirmar)
        return EntregaApunte::SinConfirmar;
    // A posting counts as delivered only if it outlives a rollback. A row in the log disappears
    // with its transaction, so it gives Ninguna and needs no delivery note.
    if (r.estado == EstadoApunte::Apuntado && !r.deshaceRollback)
        return EntregaApunte::Hecha;
    return EntregaApunte::Ninguna;
}

ResultadoApunte EnlaceHotel::CargaFront(Db &, const CargoFront &)
{
    return ResultadoApunte::fallido(kSinConexionFrontOffice);
}

// Matches the default CargaFront, which fails and so leaves nothing waiting in a queue.
bool EnlaceHotel::cargaFrontEnCola()
{
    return false;
}

ResultadoApunte EnlaceHotel::CargaInvitacionFront(Db &, const CargoFront &)
{
    return ResultadoApunte::fallido(kSinConexionFrontOffice, kTituloApunteInvitacion);
}

ResultadoApunte EnlaceHotel::CargaFrontMesa(Db &, const CargoLineaFront &)
{
    return ResultadoApunte::fallido(kSinConexionFrontOffice);
}

ResultadoApunte EnlaceHotel::CargaInvitacionFront2(Db &, const CargoLineaFront &)
{
    return ResultadoApunte::fallido(kSinConexionFrontOffice);
}

ResultadoApunte EnlaceHotel::CargaFrontBCF(Db &, const RegistroAlmacen &)
{
    return ResultadoApunte::fallido(kSinAlmacen);
}

ResultadoApunte EnlaceHotel::CargaFrontBCF2(Db &, const RegistroAlmacen &)
{
    return ResultadoApunte::fallido(kSinAlmacen);
}

ResultadoApunte EnlaceHotel::CargaFrontBLI(Db &, const RegistroAlmacen &)
{
    return ResultadoApunte::fallido(kSinAlmacen);
}

ResultadoApunte EnlaceHotel::CargaFrontBLI2(Db &, const RegistroAlmacen &)
{
    return ResultadoApunte::fallido(kSinAlmacen);
}

Result<bool> EnlaceHotel::CompruebaCargoDBF(Db &, const QString &, const QString &, const QString &)
{
    return false;
}

Result<int> EnlaceHotel::BorraCargoDBF(Db &, const QString &, const QString &, const QString &)
{
    // A failure and not a count of 0, so that this link is not mistaken for one that looked and
    // found nothing to delete.
    return Result<int>::failure(kOpcionNoDisponible);
}

// Reads the number between the first tilde and the next: "Ana~1234~X" gives 1234. A name with no
// tilde, nothing after it, or text that is not a number gives 0, which stands for no reservation.
int ReservaDeNombre(const QString &nombre)
{
    const QString t = nombre.trimmed();
    const qsizetype tilde = t.indexOf(u'~');
    if (t.isEmpty() || tilde < 0)
        return 0;
    const QString resto = t.mid(tilde + 1);
    if (resto.trimmed().isEmpty())
        return 0;
    return resto.section(u'~', 0, 0).trimmed().toInt();
}

namespace {

// The order is a contract with the row built in EncolaCargoFront: 26 names here, 26 placeholders
// in its INSERT and 26 values. A new column has to be added to all three at the same position, and
// ColaEnLote::escribe uses this list too.
const QStringList kColumnasCola { QStringLiteral("Dpto"), QStringLiteral("Turno"),
    QStringLiteral("Ticket"), QStringLiteral("Hab"), QStringLiteral("Reserva"),
    QStringLiteral("Pax"), QStringLiteral("Fecha"), QStringLiteral("Hora"),
    QStringLiteral("Precio"), QStringLiteral("Comida"), QStringLiteral("Bebida"),
    QStringLiteral("Otros"), QStringLiteral("FechaCargo"), QStringLiteral("MotivoAnula"),
    QStringLiteral("Moneda"), QStringLiteral("Tips"), QStringLiteral("Concepto"),
    QStringLiteral("Motivo"), QStringLiteral("Cantidad"), QStringLiteral("Precio_II"),
    QStringLiteral("Comida_II"), QStringLiteral("Bebida_II"), QStringLiteral("Otros_II"),
    QStringLiteral("ProcesarSQL"), QStringLiteral("Codigohot"), QStringLiteral("DesvioServerPMS") };

// Top of the current thread's stack of open batches. Being thread-local, a batch never collects
// rows queued by another thread.
thread_local ColaEnLote *t_colaEnLote = nullptr;

} // namespace

ColaEnLote::ColaEnLote(Db &db)
    : m_db(db)
    , m_anterior(t_colaEnLote)
{
    // The new batch becomes the top and remembers the one it covers, so batches can be nested.
    t_colaEnLote = this;
}

ColaEnLote::~ColaEnLote()
{
    // Puts the covered batch back on top, which is right only if batches are destroyed in the
    // reverse order of their creation and on the thread that made them. Rows are not written here:
    // those not given to escribe() are dropped.
    t_colaEnLote = m_anterior;
}

void ColaEnLote::descarta(size_t marca)
{
    // Cuts the batch back to an earlier size: a mark of 3 with 5 rows keeps the first 3. The test
    // stops resize from adding blank rows when the mark is past the end.
    if (marca < m_filas.size())
        m_filas.resize(marca);
}

Status ColaEnLote::escribe()
{
    const Status st
        = m_db.deferInsertRows(QStringLiteral("OperacionesCargosFront"), kColumnasCola, m_filas);
    // Emptied whether or not the insert was accepted, so a second call does not send the same rows
    // twice, and refused rows are not tried again.
    m_filas.clear();
    return st;
}

ColaEnLote *ColaEnLote::de(const Db &db)
{
    // Goes from the innermost batch outwards and compares addresses: a batch serves only the very
    // Db object it was opened on, not another connection to the same database.
    for (ColaEnLote *c = t_colaEnLote; c; c = c->m_anterior)
        if (&c->m_db == &db)
            return c;
    return nullptr;
}

// Writes up to two rows, one for the charge and one for the tip, each with its own concept. The
// lookups that can fail come before the first insert, so a failed lookup leaves no row behind.
Status EncolaCargoFront(Db &db, const CargoFront &cargo, const ModoCola &modo)
{
    static const QString kInserta = QStringLiteral(
        "INSERT INTO OperacionesCargosFront (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                        .arg(kColumnasCola.join(QStringLiteral(", ")));
    // The clock is read once, so the charge and its tip carry the same date and time.
    const QDateTime ahora = Clock::now();
    // A date given in `modo` replaces today's in Fecha only; FechaCargo keeps the clock's date.
    const QDate fecha = modo.fecha.isValid() ? modo.fecha : ahora.date();
    const int reserva = ReservaDeNombre(cargo.nombre);
    const Desvio desvio = Desvio::actual();
    const QString hotel = desvio.hotel();
    const int externo = desvio.externo() ? 1 : 0;

    // The currency and the concepts are the department's; a failing read fails the owner.
    QString moneda = terminal::cMonedaDpto;
    if (cargo.ivaIncluido) {
        auto destino = data::MonedaDestinoDpto(cargo.dpto);
        if (!destino.ok())
            return Status::failureOf(destino);
        if (!destino->isEmpty())
            moneda = *destino;
    }
    QString concepto;
    // The concept is looked up only if its row will be written, so a charge with no tip cannot
    // fail over the tips concept, nor a lone tip over the shift's.
    if (!cargo.importe.isZero()) {
        auto c = data::CodigoFrontTurno(cargo.dpto, cargo.turno);
        if (!c.ok())
            return Status::failureOf(c);
        concepto = *c;
    }
    QString conceptoTips;
    if (!cargo.tips.isZero()) {
        auto c = data::CodigoFrontTipsDpto(cargo.dpto);
        if (!c.ok())
            return Status::failureOf(c);
        conceptoTips = *c;
    }

    // A charge that is not positive goes as its size, with the shares and covers turned round.
    const bool positivo = cargo.importe > Importe();
    // A refund of -30 for 2 covers with -20 of food is stored as price 30, covers -2, food 20 and
    // quantity -1: the direction is carried by the covers and the quantity.
    const int signo = positivo ? 1 : -1;
    const int pax = cargo.comensales * signo;
    const Importe comida = cargo.comida * signo;
    const Importe bebida = cargo.bebida * signo;
    const Importe otros = cargo.otros * signo;
    // A unit count of 0 or less is raised to 1, so the quantity never loses its sign by being
    // zero.
    const int unidades = std::max(1, modo.unidades);
    auto inserta = [&](Importe precio, Importe c, Importe b, Importe o, int cantidad,
                       const QString &motivoAnula, const QString &codigo) {
        const Importe cero;
        const bool iva = cargo.ivaIncluido;
        // Values follow the order of kColumnasCola. Tips is written as zero because a tip travels
        // as the price of its own row, and the _II columns repeat the amounts only when tax is
        // included.
        QVariantList fila { cargo.dpto, cargo.turno, cargo.documento, cargo.habitacion, reserva,
            pax, fecha, ahora.time(), precio.toVariant(), c.toVariant(), b.toVariant(),
            o.toVariant(), ahora.date(), motivoAnula, moneda, cero.toVariant(), codigo, QString(),
            cantidad, (iva ? precio : cero).toVariant(), (iva ? c : cero).toVariant(),
            (iva ? b : cero).toVariant(), (iva ? o : cero).toVariant(), 1, hotel, externo };
        // With a batch open on this connection the row just waits in it. The success returned here
        // says nothing about the database; an insert error shows up in the batch's escribe().
        if (ColaEnLote *lote = ColaEnLote::de(db)) {
            lote->anade(std::move(fila));
            return Status();
        }
        // No answer is needed from it: inside a close's transaction it goes to the server
        // with the next statement that needs it written, or with the commit.
        return db.deferExec(kInserta, fila);
    };
    if (!cargo.importe.isZero()) {
        // Only the mode with baseCargos keeps the remarks on the charge row, cut to 50 characters
        // with the separator included.
        const QString motivo
            = modo.baseCargos ? (cargo.observaciones + QStringLiteral(" - ")).left(50) : QString();
        const Status s = inserta(
            cargo.importe.abs(), comida, bebida, otros, unidades * signo, motivo, concepto);
        if (!s.ok())
            return s;
    }
    if (!cargo.tips.isZero()) {
        const Importe cero;
        // A charge of 100 with a tip of 5 gives two rows, priced 100 and 5. The quantity is 1 or
        // -1 by the tip's own sign, and neither the units nor the shares apply to it.
        const Status s = inserta(cargo.tips.abs(), cero, cero, cero,
            cargo.tips < Importe() ? -1 : 1, cargo.observaciones.left(30), conceptoTips);
        // The charge row has already been handed over at this point, so the caller has to undo its
        // transaction or discard the batch rows.
        if (!s.ok())
            return s;
    }
    return {};
}

// Logs a charge with EsContado at 1. Amounts keep their sign, unlike in EncolaCargoFront, and
// ProcesarSQL is not set, so the queries asking for ProcesarSQL = 1 depend on the column's
// default. The series prefix is stored in MotivoAnula.
Status RegistraCargoContado(Db &db, const CargoFront &cargo, const QString &prefijoSerie,
    const QString &moneda, const QString &codigoHotel)
{
    const QDateTime ahora = Clock::now();
    // Nothing in the close waits on the row: it goes with the next read or the commit.
    return db.deferExec(
        QStringLiteral("INSERT INTO OperacionesCargosFront (Dpto, Turno, Ticket, Hab, Pax, Fecha, "
                       "Hora, Precio, Comida, Bebida, Otros, FechaCargo, MotivoAnula, Moneda, "
                       "Tips, Codigohot, CodFolio, Id_Folio_Item, EsContado, ID_FORMAPAGO) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 1, ?)"),
        { cargo.dpto, cargo.turno, cargo.documento, cargo.habitacion, cargo.comensales,
            ahora.date(), ahora.time(), cargo.importe.toVariant(), cargo.comida.toVariant(),
            cargo.bebida.toVariant(), cargo.otros.toVariant(), ahora.date(), prefijoSerie, moneda,
            cargo.tips.toVariant(), codigoHotel, cargo.formaPago });
}

namespace {

// A logged posting is the one about to go when it is of the same row of the same key, room and
// amount, by the same method. A posting sent with no method (a reversal without fiscal steps,
// the edit's) logs none: it is then the same whatever the other's method, so that every path
// that takes a document back finds what another one left at the hotel.
const QString kMismoApunte = QStringLiteral(
    "Dpto = ? AND Mesa = ? AND FilaPago = ? AND (ID_FORMAPAGO = ? OR ID_FORMAPAGO = 0 OR ? = 0) "
    "AND Hab = ? AND ROUND(Precio, 4) = ROUND(?, 4)");

// Supplies the placeholders of kMismoApunte in their order, which is why the payment method
// appears twice. Method 3 matches rows logged with 3 or 0, and method 0 matches any row.
QVariantList valoresMismoApunte(const CargoFront &cargo, const QString &mesa, int fila)
{
    return { cargo.dpto, mesa, fila, cargo.formaPago, cargo.formaPago, cargo.habitacion,
        cargo.importe.toVariant() };
}

} // namespace

// Written at once with exec and not deferred, so the caller learns here whether the note was
// stored. Table and payment row are kept because kMismoApunte finds the posting by them.
Status RegistraApunteEntregado(
    Db &db, const CargoFront &cargo, const QString &mesa, int fila, EntregaApunte entrega)
{
    const QDateTime ahora = Clock::now();
    // Any value but SinConfirmar is stored as 1, delivered. Call this only when something was or
    // may have been delivered, never with Ninguna.
    const int entregado = entrega == EntregaApunte::SinConfirmar ? 2 : 1;
    auto r = db.exec(
        QStringLiteral("INSERT INTO OperacionesCargosFront (Dpto, Turno, Ticket, Hab, Pax, Fecha, "
                       "Hora, Precio, Comida, Bebida, Otros, FechaCargo, Tips, ID_FORMAPAGO, "
                       "Mesa, FilaPago, Entregado) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { cargo.dpto, cargo.turno, cargo.documento, cargo.habitacion, cargo.comensales,
            ahora.date(), ahora.time(), cargo.importe.toVariant(), cargo.comida.toVariant(),
            cargo.bebida.toVariant(), cargo.otros.toVariant(), ahora.date(), cargo.tips.toVariant(),
            cargo.formaPago, mesa, fila, entregado });
    return r.ok() ? Status() : Status::failureOf(r);
}

// Counts confirmed deliveries only: a row still at 2 gives no here. The row is left as it is,
// unlike in AsumeApunteEntregado, which uses it up.
Result<bool> ApunteYaEntregado(Db &db, const CargoFront &cargo, const QString &mesa, int fila)
{
    auto r = db.scalar(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront WHERE "
                                      "Entregado = 1 AND ")
            + kMismoApunte,
        valoresMismoApunte(cargo, mesa, fila));
    if (!r.ok())
        return Result<bool>::failureOf(r);
    return r->toInt() > 0;
}

QString PreguntaApunteSinConfirmar(const CargoFront &cargo)
{
    return QStringLiteral("¿Consta en el Front Office el cargo de %1 € a la habitación %2?")
        .arg(cargo.importe.toString(2, true), cargo.habitacion.trimmed());
}

QString AvisoApunteSinConfirmar(const CargoFront &cargo)
{
    return QStringLiteral("El cargo de %1 € a la habitación %2 está sin confirmar: compruébelo en "
                          "el Front Office y cobre la mesa desde este terminal")
        .arg(cargo.importe.toString(2, true), cargo.habitacion.trimmed());
}

Result<bool> AsumeApunteEntregadoFila(
    Db &db, const CargoFront &cargo, const QVariant &id, int entregado)
{
    if (entregado == 2)
        // Nobody settled it before this close began (a handheld close, or another terminal
        // logged it meanwhile): neither posting it again nor taking it as made is safe.
        return Result<bool>::failure(AvisoApunteSinConfirmar(cargo));
    // Setting the state to 0 and the new ticket turns the note into an ordinary posting of this
    // document, which ExisteCargoFront then counts. The old state in the WHERE clause lets only
    // one of two competing closes take it.
    auto r = db.exec(QStringLiteral("UPDATE OperacionesCargosFront SET Entregado = 0, Ticket = ? "
                                    "WHERE ID = ? AND Entregado = ?"),
        { cargo.documento, id, entregado });
    if (!r.ok())
        return Result<bool>::failureOf(r);
    // False means the row was no longer in the expected state, so this close did not get it.
    return *r > 0;
}

namespace {

// ConfirmaApuntesSinConfirmar of `mesa`, of `dpto` alone when given.
Status confirmaSinConfirmar(
    Db &db, std::optional<int> dpto, const QString &mesa, OrigenApunte origen)
{
    // Inside a transaction nobody is asked: the close then refuses the unsettled rows.
    if (db.inTransaction())
        return {};
    // A close of the table that died midway left its postings' notes.
    if (const Status st
        = dpto ? ResuelveApuntesEnVuelo(db, *dpto, mesa, origen) : ResuelveApuntesEnVuelo(db, mesa);
        !st.ok())
        return st;
    // Read after the notes have been resolved, so a row which that step leaves at 2 is asked about
    // as well. Without a department, the rows of that table in every department are taken.
    auto filas = dpto
        ? db.query(QStringLiteral("SELECT ID, Hab, Precio FROM OperacionesCargosFront "
                                  "WHERE Entregado = 2 AND Dpto = ? AND Mesa = ? ORDER BY ID"),
            { *dpto, mesa })
        : db.query(QStringLiteral("SELECT ID, Hab, Precio FROM OperacionesCargosFront "
                                  "WHERE Entregado = 2 AND Mesa = ? ORDER BY ID"),
            { mesa });
    if (!filas.ok())
        return Status::failureOf(filas);
    for (const QSqlRecord &f : *filas) {
        // Only the room and the amount are filled in, which is all the question needs.
        CargoFront cargo;
        cargo.habitacion = f.value(1).toString();
        cargo.importe = Importe::fromVariant(f.value(2)).valueOr(Importe());
        // Only the person who checked the front office knows whether it got there.
        const bool consta
            = common::PreguntaMensaje(PreguntaApunteSinConfirmar(cargo), 36, kTituloApunteFront)
            == -1;
        // Another terminal may have settled it meanwhile: the state guards each change.
        auto r = consta ? db.exec(QStringLiteral("UPDATE OperacionesCargosFront SET Entregado = 1 "
                                                 "WHERE ID = ? AND Entregado = 2"),
                     { f.value(0) })
                        : db.exec(QStringLiteral("DELETE FROM OperacionesCargosFront WHERE ID = ? "
                                                 "AND Entregado = 2"),
                            { f.value(0) });
        // No transaction is open here, since the test at the top returns if there is one, so the
        // rows answered before a failure stay settled and are not asked about again.
        if (!r.ok())
            return Status::failureOf(r);
    }
    return {};
}

} // namespace

Status ConfirmaApuntesSinConfirmar(Db &db, int dpto, const QString &mesa, OrigenApunte origen)
{
    return confirmaSinConfirmar(db, dpto, mesa, origen);
}

Status ConfirmaApuntesSinConfirmar(Db &db, const QString &mesa)
{
    // The origin given here has no effect: without a department, the notes are resolved by table
    // alone.
    return confirmaSinConfirmar(db, std::nullopt, mesa, OrigenApunte::Documento);
}

// True means the hotel already has the posting and it must not be sent again; false means there is
// none to adopt and it has to be sent. A failure, which includes a match nobody confirmed, has to
// stop the close.
Result<bool> AsumeApunteEntregado(Db &db, const CargoFront &cargo, const QString &mesa, int fila)
{
    // One row per posting: two identical postings of one close were logged as two rows. A
    // confirmed one is taken before one nobody confirmed.
    auto r = db.first(QStringLiteral("SELECT ID, Entregado FROM OperacionesCargosFront WHERE "
                                     "Entregado > 0 AND ")
            + kMismoApunte + QStringLiteral(" ORDER BY Entregado, ID LIMIT 1"),
        valoresMismoApunte(cargo, mesa, fila));
    if (!r.ok())
        return Result<bool>::failureOf(r);
    if (!r->has_value())
        return false;
    const QSqlRecord &f = **r;
    return AsumeApunteEntregadoFila(db, cargo, f.value(0), f.value(1).toInt());
}

// Rows inserted without naming Entregado may hold null there; COALESCE makes them count as 0, that
// is, as real postings. A department that is not a number has no postings.
Result<bool> ExisteCargoFront(Db &db, const QString &dpto, int ticket)
{
    bool esNumero = false;
    const int d = dpto.trimmed().toInt(&esNumero);
    if (!esNumero)
        return false;
    // A posting left by a rolled-back close (delivered, or of unknown delivery) carries a
    // number that close gave back: it is no posting of the document that takes the number now.
    auto r = db.scalar(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront "
                                      "WHERE Dpto = ? AND Ticket = ? AND "
                                      "COALESCE(Entregado, 0) = 0"),
        { d, ticket });
    if (!r.ok())
        return Result<bool>::failureOf(r);
    return r->toInt() > 0;
}

// Tells a notice from a guest's name, since both arrive as plain successful text. The whole
// trimmed text has to match, so a notice added to the lookups must be added to this list too.
bool EsAvisoConsultaHabitacion(const QString &texto)
{
    const QString t = texto.trimmed();
    for (const QString *aviso : { &kHabitacionLibre, &kHabitacionInexistente,
             &kHabitacionLibreOInexistente, &kSinConexionFrontOffice, &kSinConexionFront })
        if (t == *aviso)
            return true;
    return false;
}

// The reference is good only until another link is installed, since that may destroy this one;
// fetch it for each call and do not keep it.
EnlaceHotel &EnlaceInstalado()
{
    return *instalado();
}

void InstalaEnlaceHotel(std::shared_ptr<EnlaceHotel> enlace)
{
    // A null link does not leave the program without one: a fresh stack of the program's own links
    // is built in its place.
    instalado() = enlace ? std::move(enlace) : propio();
}

void ReiniciaEnlaceHotel()
{
    InstalaEnlaceHotel(nullptr);
}

// From here on, the free functions share their names with the link's methods but call them on the
// installed object, so there is no recursion. The link is looked up at each call, and a
// replacement serves the very next one.
QDate LeeFechaHotel(const QString &codigoHotel)
{
    return EnlaceInstalado().LeeFechaHotel(codigoHotel);
}

QString AllIncHabitacion(const QVariant &habitacion, int dpto)
{
    return EnlaceInstalado().AllIncHabitacion(habitacion, dpto);
}

QString NombreHuespedHabitacion(const QVariant &habitacion, int dpto)
{
    return EnlaceInstalado().NombreHuespedHabitacion(habitacion, dpto);
}

QString IdiomaHabitacion(const QVariant &habitacion, int dpto)
{
    return EnlaceInstalado().IdiomaHabitacion(habitacion, dpto);
}

Result<QString> ConsultaHabitacion(const QString &habitacion, int IdDepartamento)
{
    return EnlaceInstalado().ConsultaHabitacion(habitacion, IdDepartamento);
}

Result<QString> ConsultaHabitacionPMSCloud(const QString &habitacion, int IdDepartamento)
{
    return EnlaceInstalado().ConsultaHabitacionPMSCloud(habitacion, IdDepartamento);
}

Result<QString> ConsultaFolioPMSCloud(const QString &folio, int IdDepartamento)
{
    return EnlaceInstalado().ConsultaFolioPMSCloud(folio, IdDepartamento);
}

Result<QString> MuestraDetalleHabitacion(const QString &habitacion, int IdDepartamento)
{
    return EnlaceInstalado().MuestraDetalleHabitacion(habitacion, IdDepartamento);
}

Result<bool> CompruebaSaldoHabitacion(
    const QString &habitacion, int IdDepartamento, Importe importe)
{
    return EnlaceInstalado().CompruebaSaldoHabitacion(habitacion, IdDepartamento, importe);
}

Result<bool> CompruebaCreditoHabitacion(
    const QString &habitacion, int IdDepartamento, Importe importe)
{
    return EnlaceInstalado().CompruebaCreditoHabitacion(habitacion, IdDepartamento, importe);
}

Result<bool> CompruebaDesvioPMS(int IdDepartamento, int IdCodFormaPago)
{
    return EnlaceInstalado().CompruebaDesvioPMS(IdDepartamento, IdCodFormaPago);
}

Result<int> CompruebaDesvioServerPMS(int IdDepartamento, int IdCodFormaPago)
{
    return EnlaceInstalado().CompruebaDesvioServerPMS(IdDepartamento, IdCodFormaPago);
}

ResultadoApunte CargaFront(Db &db, const CargoFront &cargo)
{
    return EnlaceInstalado().CargaFront(db, cargo);
}

// Answers for the link installed now, so ask it close to the posting it is about: a link or a
// setting changed in between can change the channel.
bool CargaFrontEnCola()
{
    return EnlaceInstalado().cargaFrontEnCola();
}

ResultadoApunte CargaInvitacionFront(Db &db, const CargoFront &cargo)
{
    return EnlaceInstalado().CargaInvitacionFront(db, cargo);
}

ResultadoApunte CargaFrontMesa(Db &db, const CargoLineaFront &linea)
{
    return EnlaceInstalado().CargaFrontMesa(db, linea);
}

ResultadoApunte CargaInvitacionFront2(Db &db, const CargoLineaFront &linea)
{
    return EnlaceInstalado().CargaInvitacionFront2(db, linea);
}

ResultadoApunte CargaFrontBCF(Db &db, const RegistroAlmacen &registro)
{
    return EnlaceInstalado().CargaFrontBCF(db, registro);
}

ResultadoApunte CargaFrontBCF2(Db &db, const RegistroAlmacen &registro)
{
    return EnlaceInstalado().CargaFrontBCF2(db, registro);
}

ResultadoApunte CargaFrontBLI(Db &db, const RegistroAlmacen &registro)
{
    return EnlaceInstalado().CargaFrontBLI(db, registro);
}

ResultadoApunte CargaFrontBLI2(Db &db, const RegistroAlmacen &registro)
{
    return EnlaceInstalado().CargaFrontBLI2(db, registro);
}

Result<bool> CompruebaCargoDBF(
    Db &db, const QString &habitacion, const QString &dpto, const QString &documento)
{
    return EnlaceInstalado().CompruebaCargoDBF(db, habitacion, dpto, documento);
}

Result<int> BorraCargoDBF(
    Db &db, const QString &habitacion, const QString &dpto, const QString &documento)
{
    return EnlaceInstalado().BorraCargoDBF(db, habitacion, dpto, documento);
}

// Turns a table line into a charge so both can share the same queue. The caller chooses the name,
// because a normal line and an invitation take it from different fields.
CargoFront CargoDeLinea(const CargoLineaFront &l, const QString &nombre)
{
    CargoFront c;
    c.dpto = l.dptoCargo;
    c.turno = l.turno;
    c.documento = l.documento;
    c.habitacion = l.habitacion;
    c.nombre = nombre;
    c.comensales = l.comensales;
    // Only the price is multiplied: 3 units at 2.50 give a charge of 7.50. The tip and the food,
    // drink and other shares are copied as the line brings them.
    c.importe = l.precio.multiplica(l.unidades);
    c.tips = l.tips;
    c.comida = l.comida;
    c.bebida = l.bebida;
    c.otros = l.otros;
    c.ivaIncluido = l.ivaIncluido;
    c.formaPago = l.formaPago;
    return c;
}

} // namespace kuz::hotel
