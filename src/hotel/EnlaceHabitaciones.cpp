/*
 * Answers what the terminal asks about a room: guest, language, detail text, credit and deposit.
 * Each reader picks a source from the current settings (the hotel database, the cached table or
 * the front office's file), takes the first matching record and turns it into text or a yes or no.
 * A lookup gives a Result holding an optional record, so ok() is tested before the record, and the
 * record before its fields. Checks and their records share creditoHabitacion and fianzaHabitacion,
 * and differ in the flag they give pasoCredito.
 */
#include "hotel/EnlaceHabitaciones.h"

#include "common/Avisos.h"
#include "hotel/CanalSQL.h"
#include "hotel/NubePMS.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

#include <QLocale>
#include <QMessageBox>

#include <utility>

namespace kuz::hotel {

using platform::Db;
using platform::Modal;

namespace {

using Ficha = std::optional<FichaHabitacion>;

// The setting is text: "0" and " 0 " count as zero, while "00" and an empty text do not.
bool esCero(const QString &t)
{
    return t.trimmed() == QLatin1String("0");
}
bool conNube()
{
    return terminal::Param.lActivadaConexionPMSCloud != 0;
}
// Unlike conNube, which takes any nonzero value, this needs exactly 1.
bool conCache()
{
    return terminal::Param.lActivaconexionLobhabitBBDD == 1;
}

const QStringList kCamposHuesped { QStringLiteral("HABITACION"), QStringLiteral("ESTADO"),
    QStringLiteral("NOMBRE1"), QStringLiteral("RESERVA") };
const QStringList kCamposFolio { QStringLiteral("NOMBRE"), QStringLiteral("OCUPANTE") };
const QStringList kCamposLimite { QStringLiteral("LIMITE_CREDITO"),
    QStringLiteral("FK_ID_DRESERVA") };

// The room lookup's failure box; the lookup then answers kSinConexionFront.
QString falloConsulta(const QString &error, const QString &codigo)
{
    if (codigo == kFalloCampo)
        Modal::msgBox(kFaltaCampo, QStringLiteral("Error Base de Datos"), QMessageBox::Warning);
    else if (error == kSQLNecesitaPostgreSQL)
        Modal::msgBox(error, QStringLiteral("Error Conexión ADS"), QMessageBox::Warning);
    else
        Modal::msgBox(
            QStringLiteral("Compruebe la Unidad de Red, No hay conexión con el Servidor."),
            QStringLiteral("Error Conexión ADS"), QMessageBox::Warning);
    // The notice goes back as an ordinary answer, not as a failed Result, so callers have to
    // recognise it by its text, as EsAvisoConsultaHabitacion does.
    return kSinConexionFront;
}

// The first folio's guest: NOMBRE, or OCUPANTE when it is empty.
QString huespedFolio(const Ficha &f)
{
    // The folio lookup cannot tell a free room from one that does not exist, so a missing record
    // gets the notice that covers both.
    if (!f)
        return kHabitacionLibreOInexistente;
    const QString nombre = Texto(*f, "NOMBRE");
    return nombre.isEmpty() ? Texto(*f, "OCUPANTE") : nombre;
}

// An amount that cannot be converted comes out as Importe(), the same as a stored zero, so callers
// cannot tell the two apart.
Importe importeDe(const FichaHabitacion &f, const char *campo)
{
    return Importe::fromVariant(f.value(QString::fromLatin1(campo)), Importe()).valueOr(Importe());
}

qint64 enteroDe(const FichaHabitacion &f, const char *campo)
{
    return qint64(Numero(f, campo));
}

// The credit the folio of the hotel database gives the room.
Result<CreditoHabitacion> creditoFolio(FuenteHabitaciones &fuente, const QString &habitacion)
{
    auto f = fuente.primera(habitacion, kCamposLimite);
    CreditoHabitacion c;
    if (!f.ok() && f.error() == kSQLNecesitaPostgreSQL) {
        // Told as the room lookup tells it; the room then has no credit.
        Modal::msgBox(f.error(), QStringLiteral("Error Conexión ADS"), QMessageBox::Warning);
        return c;
    }
    // Other failures go up to the caller with no message box from here.
    if (!f.ok())
        return Result<CreditoHabitacion>::failureOf(f);
    // No folio for the room: `c` goes back untouched, with neither a ledger nor an approval.
    if (!*f)
        return c;
    const Importe limite = importeDe(**f, "LIMITE_CREDITO");
    // A limit above zero is left to the ledger: with 200, pasoCredito later compares the amount
    // against 200 for that reservation. A limit of zero or less sets `cabe`, and then any amount
    // fits.
    if (limite > Importe()) {
        c.libro = true;
        c.limite = limite;
        c.reserva = enteroDe(**f, "FK_ID_DRESERVA");
    } else {
        c.cabe = true;
    }
    return c;
}

// The credit of the room by the source the credit check reads.
Result<CreditoHabitacion> creditoHabitacion(const QString &habitacion, Importe importe)
{
    using R = Result<CreditoHabitacion>;
    // Sources are tried in a fixed order: hotel database, cached table (also used for the cloud),
    // then room file. `importe` matters only to the cloud branch, where the PMS gives the credit
    // that remains; the other branches return a limit and leave the comparison to pasoCredito.
    CreditoHabitacion c;
    if (terminal::RutasHotelEnCurso().conexionFrontSQL) {
        auto fuente = FuenteHotelSQL(terminal::ConexionBD(), Desvio::actual());
        return creditoFolio(*fuente, habitacion);
    }
    // Tested before the cache, so a terminal with this setting at 0 gives no credit even when the
    // cache is switched on.
    if (esCero(terminal::Param.lAdvantage))
        return c;
    if (conCache() || conNube()) {
        auto fuente = FuenteCache(terminal::ConexionBD(), false);
        auto f = fuente->primera(habitacion,
            { QStringLiteral("TIENE_CREDITO"), QStringLiteral("CREDITO_DISPONIBLE"),
                QStringLiteral("LIMITECRED"), QStringLiteral("RESERVA") },
            true);
        if (!f.ok())
            return R::failureOf(f);
        if (!*f)
            return c;
        const FichaHabitacion &ficha = **f;
        // The cloud settles the matter with its own two fields, so LIMITECRED is looked at only
        // for a cache that is not fed by the cloud.
        if (conNube()) {
            const Importe disponible = importeDe(ficha, "CREDITO_DISPONIBLE");
            // With credit granted and 50 remaining, 50 fits and 60 does not. A remaining credit of
            // exactly zero is read as no cap, so any amount fits.
            if (Numero(ficha, "TIENE_CREDITO") != 0) {
                // The PMS's remaining credit: nothing of ours to keep.
                c.cabe = disponible.isZero() || importe <= disponible;
                return c;
            }
            // Here the room has no credit granted: zero available means a refusal, the opposite of
            // the branch above. A nonzero figure becomes a limit for the ledger, and no
            // reservation is set with it.
            if (disponible.isZero())
                return c;
            c.libro = true;
            c.limite = disponible;
            return c;
        }
        const Importe limite = importeDe(ficha, "LIMITECRED");
        // Zero in this field means no limit. Any other value goes to the ledger, a negative one
        // included.
        if (limite.isZero()) {
            c.cabe = true;
            return c;
        }
        c.libro = true;
        c.limite = limite;
        c.reserva = enteroDe(ficha, "RESERVA");
        return c;
    }
    // Without the cache or the cloud, the limit comes from the front office's room file.
    auto fuente
        = FuenteFichero(terminal::RutasHotelEnCurso().frontInput, ComparaHabitacion::ComoTecleada);
    auto f = fuente->primera(
        habitacion, { QStringLiteral("LIMITECRED"), QStringLiteral("RESERVA") }, true);
    // Has to come before the general failure test, which would otherwise turn a missing path into
    // an error for the caller.
    if (!f.ok() && f.code() == kFalloSinRuta)
        return c; // no room file: no room is found
    if (!f.ok())
        return R::failureOf(f);
    if (!*f)
        return c;
    const Importe limite = importeDe(**f, "LIMITECRED");
    // Three outcomes: zero means no limit, a positive figure goes to the ledger, and a negative
    // one leaves `c` untouched, so the room gets no credit.
    if (limite.isZero())
        c.cabe = true;
    else if (limite > Importe()) {
        c.libro = true;
        c.limite = limite;
        c.reserva = enteroDe(**f, "RESERVA");
    }
    return c;
}

// The ledger's step of a check (`apunta` false) or of the close's record: the ledger decides
// when the room keeps one, else the source's own answer stands.
Result<bool> pasoCredito(
    const QString &habitacion, const CreditoHabitacion &c, Importe importe, bool apunta)
{
    // With no ledger to keep, `apunta` is not even looked at: checking and recording give the same
    // answer and nothing is written.
    if (!c.libro)
        return c.cabe;
    // Both functions are called with the same arguments, so a record is judged on the same
    // reservation, limit and amount as the check.
    return (apunta ? ApuntaCredito : CabeEnCredito)(
        terminal::ConexionBD(), habitacion, c.reserva, c.limite, importe);
}

// The deposit of the room by the source the deposit check reads.
struct Fianza
{
    // Not the same flag as credito.libro: this one sends the caller to pasoCredito, which then
    // looks at the other to decide whether the ledger has a say.
    bool libro = false; // the hotel database's credit decides instead
    CreditoHabitacion credito;
    // The sign is turned because a deposit is stored as a negative balance: a SALDO of -80 gives
    // 80 to spend.
    Importe disponible; // minus SALDO
    qint64 idFila = 0; // the cache row, 0 for the room file
    bool cache = false;
};

Result<Fianza> fianzaHabitacion(const QString &habitacion)
{
    using R = Result<Fianza>;
    // The cloud setting plays no part in the deposit: without the hotel database, the choice is
    // between the cache and the room file.
    Fianza out;
    if (terminal::RutasHotelEnCurso().conexionFrontSQL) {
        // The deposit check asks the terminal's own hotel, whatever the payment diverts.
        auto fuente = FuenteHotelSQL(terminal::ConexionBD(), terminal::lCodigoHotel, false);
        auto c = creditoFolio(*fuente, habitacion);
        if (!c.ok())
            return R::failureOf(c);
        out.libro = true;
        out.credito = *c;
        return out;
    }
    // Nothing available goes back, which both deposit methods turn into a refusal.
    if (esCero(terminal::Param.lAdvantage))
        return out;
    Ficha ficha;
    if (conCache()) {
        auto f = FuenteCache(terminal::ConexionBD(), false)
                     ->primera(
                         habitacion, { QStringLiteral("SALDO"), QStringLiteral("IDFILA") }, true);
        if (!f.ok())
            return R::failureOf(f);
        ficha = *f;
        // Set even when the room is not in the cache. The available amount then stays at zero, so
        // registraSaldoHabitacion refuses before it reaches the row.
        out.cache = true;
    } else {
        auto f = FuenteFichero(
            terminal::RutasHotelEnCurso().frontInput, ComparaHabitacion::ComoTecleada)
                     ->primera(habitacion, { QStringLiteral("SALDO") }, true);
        // With no room file configured there is no deposit to speak of, which is a refusal and not
        // an error.
        if (!f.ok() && f.code() == kFalloSinRuta)
            return out;
        if (!f.ok())
            return R::failureOf(f);
        ficha = *f;
    }
    if (ficha) {
        out.disponible = -importeDe(*ficha, "SALDO");
        out.idFila = enteroDe(*ficha, "IDFILA");
    }
    return out;
}

} // namespace

QString HuespedYReserva(const FichaHabitacion &ficha)
{
    return Texto(ficha, "NOMBRE1").trimmed() + QStringLiteral(" (")
        + TextoNumero(Numero(ficha, "RESERVA")) + u')';
}

QString DetalleHabitacion(const FichaHabitacion &f, bool conFianza)
{
    QStringList lineas;
    QString fianza;
    // The terminals are Spanish: a comma before the decimals.
    if (conFianza && f.contains(QStringLiteral("SALDO"))) {
        fianza = QStringLiteral("Saldo Fianza : ")
            + TextoNumero(Numero(f, "SALDO"))
                  .replace(u'.', QLocale(QLocale::Spanish, QLocale::Spain).decimalPoint());
    }
    // Added even when empty, so without a deposit the text starts with a blank line and the board
    // line keeps its place as the second one.
    lineas << fianza;

    QString pension = Texto(f, "SERVICIOS1").trimmed();
    const QString s2 = Texto(f, "SERVICIOS2").trimmed();
    const QString s3 = Texto(f, "SERVICIOS3").trimmed();
    // The second service is joined only to an existing first one, so its separator never opens the
    // line.
    if (!s2.isEmpty() && !pension.isEmpty())
        pension += QStringLiteral(" / ") + s2;
    if (!s3.isEmpty())
        pension += QStringLiteral(" / ") + s3;
    QString personas;
    const char *pax[] = { "PAX1", "PAX2", "PAX3" };
    // The head count is shown only when all three fields are present and not null: 2, 1 and 0 give
    // 3, but 2, 1 and null give a blank, since a partial sum would look like the real number of
    // guests.
    bool completas = true;
    qint64 suma = 0;
    for (const char *p : pax) {
        if (!f.contains(QString::fromLatin1(p)) || EsNulo(f, p))
            completas = false;
        else
            suma += qint64(Numero(f, p));
    }
    if (completas)
        personas = QString::number(suma);
    // One known half is enough for the line; the other is left blank after its label.
    if (!pension.isEmpty() || !personas.isEmpty())
        lineas << QStringLiteral("Pensión Contratada: ") + pension
                + QStringLiteral("    Nº Personas = ") + personas;
    if (f.contains(QStringLiteral("ENTRADA")) && f.contains(QStringLiteral("SALIDA")))
        lineas << QStringLiteral("Entrada:") + Texto(f, "ENTRADA") + QStringLiteral("  Salida:")
                + Texto(f, "SALIDA");
    if (const QString n2 = Texto(f, "NOMBRE2"); !n2.isEmpty())
        lineas << QStringLiteral("Huesped2:") + n2;
    if (const QString n3 = Texto(f, "NOMBRE3"); !n3.isEmpty())
        lineas << QStringLiteral("Huesped3:") + n3;
    return lineas.join(QStringLiteral("\r\n"));
}

EnlaceHabitaciones::EnlaceHabitaciones(std::shared_ptr<EnlaceHotel> postings)
    : EnlaceDelegado(std::move(postings))
{ }

Result<QString> EnlaceHabitaciones::ConsultaHabitacion(const QString &habitacion, int)
{
    if (terminal::RutasHotelEnCurso().conexionFrontSQL) {
        // An empty room number gets an empty answer before any query is made.
        if (habitacion.isEmpty())
            return QString();
        auto f = FuenteHotelSQL(terminal::ConexionBD(), Desvio::actual())
                     ->primera(habitacion, kCamposFolio);
        if (!f.ok())
            return falloConsulta(f.error(), f.code());
        return huespedFolio(*f);
    }
    const bool nube = conNube();
    const bool cache = nube || conCache();
    // True only when the file is really the source; with the cache or the cloud in use the setting
    // has no effect here.
    const bool dbase = !cache && esCero(terminal::Param.lAdvantage);
    if (nube)
        nube::ActualizaHabitacionesPMS(); // tells its own failures; the cache stands as it is
    // The refresh above has to come first, since this source may read the very rows it updates.
    // For the file, `dbase` also decides how the typed room is compared with the stored one.
    std::unique_ptr<FuenteHabitaciones> fuente = cache
        ? FuenteCache(terminal::ConexionBD(), nube)
        : FuenteFichero(terminal::RutasHotelEnCurso().frontInput,
            dbase ? ComparaHabitacion::Recortada : ComparaHabitacion::ComoTecleada);
    auto f = fuente->primera(habitacion, kCamposHuesped);
    if (!f.ok()) {
        // This one case gives its own notice and shows no box; every other failure goes through
        // falloConsulta, which does show one.
        if (dbase && f.code() == kFalloRed)
            return kSinConexionFrontOffice;
        return falloConsulta(f.error(), f.code());
    }
    if (!*f)
        return kHabitacionInexistente;
    const FichaHabitacion &ficha = **f;
    // A room that exists but is not occupied gets a different notice from one that was not found.
    if (!Ocupada(ficha))
        return kHabitacionLibre;
    if (cache) {
        // A reservation the cache left empty is a row the lookup cannot read.
        if (EsNulo(ficha, "RESERVA"))
            return falloConsulta(QStringLiteral("RESERVA"), QString());
        // The answer is built before the alert is shown and does not depend on it; the alert is
        // extra information and appears only when the cloud is not in use.
        const QString respuesta = HuespedYReserva(ficha);
        if (!nube) {
            const QString alerta = Texto(ficha, "ALERTAPMS");
            if (!alerta.trimmed().isEmpty())
                common::MuestraAviso(alerta, QStringLiteral("ALERTA MENSAJE"), QString());
        }
        return respuesta;
    }
    // In the file, a reservation of 0 means that nobody is staying. The cache branch has already
    // returned by now, and it tests for a null reservation instead.
    if (Numero(ficha, "RESERVA") == 0)
        return kHabitacionLibre;
    return HuespedYReserva(ficha);
}

Result<QString> EnlaceHabitaciones::ConsultaHabitacionPMSCloud(
    const QString &habitacion, int IdDepartamento)
{
    // The cloud setting is not consulted here: calling this method is itself the choice of the
    // cloud.
    return nube::ConsultaHabitacionPMSCloud(habitacion, IdDepartamento);
}

Result<QString> EnlaceHabitaciones::ConsultaFolioPMSCloud(const QString &folio, int IdDepartamento)
{
    return nube::ConsultaFolioPMSCloud(folio, IdDepartamento);
}

Result<QString> EnlaceHabitaciones::MuestraDetalleHabitacion(const QString &habitacion, int)
{
    // A failure leaves the text box as it is.
    if (terminal::RutasHotelEnCurso().conexionFrontSQL)
        return Result<QString>::failure(QStringLiteral("sin detalle"));
    auto f
        = FuenteFichero(terminal::RutasHotelEnCurso().frontInput, ComparaHabitacion::ComoTecleada)
              ->primera(habitacion, {});
    if (!f.ok()) {
        if (f.code() == kFalloRed)
            Modal::msgBox(QStringLiteral("Error conexión. La Unidad de red no existe."),
                QStringLiteral("Error Consultando Pensiones"), QMessageBox::Critical);
        // An empty text is a successful answer, so it replaces what the box shows, unlike the
        // failures returned for the SQL link and for a free room.
        return QString();
    }
    if (!*f)
        return QString();
    if (!Ocupada(**f))
        return Result<QString>::failure(QStringLiteral("libre"));
    return DetalleHabitacion(**f, terminal::Param.lConsultaSaldoFianza != 0);
}

QString EnlaceHabitaciones::NombreHuespedHabitacion(const QVariant &valor, int)
{
    const QString habitacion = valor.toString();
    if (terminal::RutasHotelEnCurso().conexionFrontSQL) {
        // Bills name the guest of the terminal's own hotel, whatever the payment diverts.
        auto f = FuenteHotelSQL(terminal::ConexionBD(), terminal::lCodigoHotel, false)
                     ->primera(habitacion, kCamposFolio);
        // A failed read gives an empty name with no message, while a missing folio gives the
        // notice from huespedFolio.
        return f.ok() ? huespedFolio(*f) : QString();
    }
    if (conCache()) {
        auto f = FuenteCache(terminal::ConexionBD(), false)->primera(habitacion, kCamposHuesped);
        if (!f.ok())
            return QString();
        if (!*f)
            return kHabitacionInexistente;
        // The cache answers with notices and with the guest plus reservation, the same form
        // ConsultaHabitacion uses.
        if (!Ocupada(**f) || Numero(**f, "RESERVA") == 0)
            return kHabitacionLibre;
        return HuespedYReserva(**f);
    }
    auto f
        = FuenteFichero(terminal::RutasHotelEnCurso().frontInput, ComparaHabitacion::ComoTecleada)
              ->primera(habitacion, kCamposHuesped, true);
    if (!f.ok()) {
        if (f.code() == kFalloRed)
            Modal::msgBox(QStringLiteral("No hay conexion con el Servidor. La unidad no se "
                                         "encuentra."),
                QStringLiteral("Error consultando habitación"), QMessageBox::Warning);
        return QString();
    }
    // The file gives the bare name: no reservation is added, and neither occupancy nor reservation
    // is tested, unlike in the cache branch.
    return *f ? Texto(**f, "NOMBRE1").trimmed() : QString();
}

QString EnlaceHabitaciones::IdiomaHabitacion(const QVariant &valor, int)
{
    // No language is looked up over the SQL link, so callers have to accept an empty answer.
    if (terminal::RutasHotelEnCurso().conexionFrontSQL)
        return QString();
    const QString habitacion = valor.toString();
    const QStringList campos = kCamposHuesped + QStringList { QStringLiteral("IDIOMA") };
    auto f = conCache()
        ? FuenteCache(terminal::ConexionBD(), false)->primera(habitacion, campos)
        : FuenteFichero(terminal::RutasHotelEnCurso().frontInput, ComparaHabitacion::ComoTecleada)
              ->primera(habitacion, campos);
    // The order matters: each test relies on the one before it, since the record may be read only
    // after the lookup succeeded and found something.
    if (!f.ok() || !*f || !Ocupada(**f) || Numero(**f, "RESERVA") == 0)
        return QString();
    return Texto(**f, "IDIOMA").trimmed();
}

QString EnlaceHabitaciones::AllIncHabitacion(const QVariant &valor, int)
{
    if (esCero(terminal::Param.lAdvantage))
        return QString();
    // The room is compared in code, fitted to the field: a quote is just a room not found.
    auto f
        = FuenteFichero(terminal::RutasHotelEnCurso().frontInput, ComparaHabitacion::Ajustada)
              ->primera(valor.toString(), { QStringLiteral("RESERVA"), QStringLiteral("ALLINC") });
    if (!f.ok() || !*f || !Ocupada(**f) || Numero(**f, "RESERVA") == 0)
        return QString();
    // The first character is taken before trimming: "S1" gives "S", but " S" gives an empty text
    // because its first character is the blank.
    return Texto(**f, "ALLINC").left(1).trimmed();
}

Result<bool> EnlaceHabitaciones::CompruebaCreditoHabitacion(
    const QString &habitacion, int, Importe importe)
{
    // The amount is passed along because the cloud branch settles the comparison there; the other
    // sources leave it to the ledger step.
    auto c = creditoHabitacion(habitacion, importe);
    if (!c.ok())
        return Result<bool>::failureOf(c);
    return pasoCredito(habitacion, *c, importe, false);
}

Result<bool> EnlaceHabitaciones::registraCreditoHabitacion(
    const QString &habitacion, int, Importe importe)
{
    // The source is read again at the moment of recording, so the record does not rest on what an
    // earlier check saw.
    auto c = creditoHabitacion(habitacion, importe);
    if (!c.ok())
        return Result<bool>::failureOf(c);
    return pasoCredito(habitacion, *c, importe, true);
}

Result<bool> EnlaceHabitaciones::CompruebaSaldoHabitacion(
    const QString &habitacion, int, Importe importe)
{
    auto f = fianzaHabitacion(habitacion);
    if (!f.ok())
        return Result<bool>::failureOf(f);
    // Over the SQL link the deposit question becomes a credit question on the folio of the
    // terminal's own hotel.
    if (f->libro)
        return pasoCredito(habitacion, f->credito, importe, false);
    // With 80 available, 80 passes and 81 does not. The first condition also refuses a zero amount
    // when nothing is available, which the comparison alone would let through.
    return f->disponible > Importe() && f->disponible >= importe;
}

Result<bool> EnlaceHabitaciones::registraSaldoHabitacion(
    const QString &habitacion, int, Importe importe)
{
    auto f = fianzaHabitacion(habitacion);
    if (!f.ok())
        return Result<bool>::failureOf(f);
    if (f->libro)
        return pasoCredito(habitacion, f->credito, importe, true);
    // The same test as in the check is made again on fresh figures, so nothing is spent when the
    // deposit has shrunk in the meantime.
    if (!(f->disponible > Importe() && f->disponible >= importe))
        return false;
    if (!f->cache)
        return true; // the room file is the front office's: nothing is taken out of it
    // Only the cache keeps a balance that can be reduced here; the row is the one fianzaHabitacion
    // has just read.
    return GastaFianza(terminal::ConexionBD(), f->idFila, importe);
}

} // namespace kuz::hotel
