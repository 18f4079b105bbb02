/*
 * Turns charges, table lines, tips and donations into records of the front office's dBase charges
 * file, and later finds them there or marks them deleted. Both posting entries copy their input
 * into one ApunteFichero; escribeApunte then looks up the codes, currencies and dates and builds
 * the field lists, and EscribeFicheroCargos opens the file, checks the fields and appends the
 * batch in one call. Checking and deleting share registrosDeCargo, which rebuilds the TICKET text
 * that TicketFichero writes, so those two must change together. Several terminal::Param settings
 * steer the path, and the global terminal::cMonedaDpto is both set and read here.
 */
#include "hotel/FicheroCargos.h"

#include "common/FechaHotel.h"
#include "common/Rutas.h"
#include "data/lookups/ConceptosHotel.h"
#include "data/lookups/Departamentos.h"
#include "hotel/ColaOffline.h"
#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "platform/files/Dbf.h"
#include "terminal/ConfigFile.h"
#include "terminal/Globals.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

#include <QDateTime>
#include <QFileInfo>

#include <cmath>

namespace kuz::hotel {

using platform::Db;
using platform::DbfAppender;
using platform::RegistroDbf;

namespace {

// Just the text "0", with or without blanks around it, counts as zero. An empty setting or "00"
// does not, so an option tested with !esCero is on for either.
bool esCero(const QString &t)
{
    return t.trimmed() == QLatin1String("0");
}

// The charges file as a local path, its name matched without regard to letter case.
QString rutaLocal(const QString &ruta)
{
    const QFileInfo local(platform::Paths::map(ruta.trimmed()));
    return platform::Paths::findCaseInsensitive(local.path(), local.fileName());
}

// Carries two messages: `motivo` and `titulo` describe the failure itself, while `aviso` and
// `tituloAviso` are the link notice, which the drive check replaces with its own pair.
ResultadoApunte falloFichero(const QString &motivo, const QString &titulo,
    const QString &aviso = kImposibleActualizarFront,
    const QString &tituloAviso = QStringLiteral("Error"))
{
    ResultadoApunte r = ResultadoApunte::fallido(motivo, titulo);
    r.avisoEnlace = aviso;
    r.tituloEnlace = tituloAviso;
    return r;
}

const QString kCamposObligados[]
    = { QStringLiteral("HABITAC"), QStringLiteral("CONCEPTO"), QStringLiteral("CANT"),
          QStringLiteral("FECHA"), QStringLiteral("PRECIO"), QStringLiteral("TICKET") };

// Ignores letter case, so a caller's spelling of a field name cannot turn a required field into an
// optional one.
bool obligado(const QString &campo)
{
    for (const QString &c : kCamposObligados)
        if (campo.compare(c, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The record as the appender takes it, with the fields the file has.
Result<RegistroDbf> registro(const DbfAppender &tabla, const CamposFichero &campos)
{
    RegistroDbf r;
    for (const auto &[campo, valor] : campos) {
        // Tables differ in their columns: without PRECIO_II the value is dropped and the record
        // still goes out, but without TICKET the whole posting fails, since the charge could no
        // longer be identified.
        if (!tabla.hasField(campo)) {
            if (obligado(campo))
                return Result<RegistroDbf>::failure(
                    QStringLiteral("El fichero de cargos no tiene el campo %1").arg(campo));
            continue;
        }
        // The type held by the variant picks the setter. Whole numbers, fractions and amounts all
        // fall to the last branch, so a new alternative in Valor ends up in numero unless it gets
        // a branch of its own.
        std::visit(
            [&](const auto &v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, QString>)
                    r.texto(campo, v);
                else if constexpr (std::is_same_v<T, QDate>)
                    r.fecha(campo, v);
                else if constexpr (std::is_same_v<T, bool>)
                    r.logico(campo, v);
                else
                    r.numero(campo, v);
            },
            valor);
    }
    return r;
}

DbfAppender::Opciones opciones()
{
    DbfAppender::Opciones o;
    o.esperaBloqueo = EsperaFicherosFront();
    return o;
}

// Opens the charges file (`ruta` as the settings write it); with the drive check on, a file that
// will not open is tried once more once the drive's letter leads to a folder.
Result<DbfAppender> abreFichero(const QString &ruta, ResultadoApunte &fallo, const QString &titulo)
{
    // On success `fallo` stays untouched; on each failing path it is filled before the failed
    // result is returned, so callers test the result first and then hand back `fallo`.
    auto tabla = DbfAppender::open(rutaLocal(ruta), opciones());
    if (tabla.ok())
        return tabla;
    if (esCero(terminal::Param.lCompruebaUnidadRed)) {
        fallo = falloFichero(tabla.error(), titulo);
        return tabla;
    }
    // When the mapping fails there is no second open: the cause reported is still the first open's
    // error, but under the network drive notice.
    if (!common::MapeaUnidadRed(terminal::Param.lUnidadRed, terminal::Param.lRecursoCompartido,
            terminal::Param.lUser, terminal::Param.lPassword)) {
        fallo = falloFichero(tabla.error(), titulo, kSinReconexionRed, kTituloUnidadRed);
        return tabla;
    }
    // The path is worked out again rather than reused, because the search for the file name
    // regardless of case depends on the folder, which may be reachable only since the mapping.
    tabla = DbfAppender::open(rutaLocal(ruta), opciones());
    if (!tabla.ok())
        fallo = falloFichero(tabla.error(), titulo);
    return tabla;
}

// What a charge or a line posts to the file: signed amounts as the caller holds them.
struct ApunteFichero
{
    int dpto = 0;
    QString turno;
    int ticket = 0;
    QString habitacion;
    QString nombre;
    int pax = 0;
    double cantidad = 1; // the quantity of a line, 1 for a ticket's payment
    Importe importe;
    Importe tips;
    // Set for a ticket's payment only; a table line leaves it at zero and so never gets a donation
    // record.
    Importe donativo;
    // The three shares are expected with the same sign as `importe`, since they are multiplied by
    // its sign when written.
    Importe comida;
    Importe bebida;
    Importe otros;
    bool ivaIncluido = false;
    int dptoVista = 0; // the department shown on the sales screen (tips and donation concepts)
};

// Zero counts as positive, though the records built below ask for the sign of non-zero amounts
// only.
qint64 signoDe(Importe i)
{
    return i < Importe() ? -1 : 1;
}

ResultadoApunte escribeApunte(const ApunteFichero &a)
{
    using V = RegistroDbf::Valor;
    if (!FicheroCargosActivo())
        return {}; // the front office keeps no files here: answered posted, nothing written
    // With lDonativo "0" a donation is ignored altogether, so a posting that holds nothing else
    // ends as NadaQueApuntar instead of writing an empty record.
    const bool donativo = !esCero(terminal::Param.lDonativo) && !a.donativo.isZero();
    if (a.importe.isZero() && a.tips.isZero() && !donativo) {
        ResultadoApunte r;
        r.estado = EstadoApunte::NadaQueApuntar;
        return r;
    }

    // Every value first, so that a failing lookup leaves no record behind.
    const int dptoVista = a.dptoVista != 0 ? a.dptoVista : a.dpto;
    // The clock is read once so that HORA and FECHCAR belong to the same instant. FECHA comes
    // separately and may be another day, for instance when the hotel's business date has not moved
    // on after midnight.
    const QDateTime ahora = platform::Clock::now();
    const QDate fecha = FechaApunteFichero(a.dpto);
    const QString hora = ahora.time().toString(QStringLiteral("HH:mm:ss"));
    auto conIva = data::EnviaFrontIvaIncDpto(a.dpto);
    if (!conIva.ok())
        return ResultadoApunte::fallido(conIva.error());
    QString monedaTips = QStringLiteral("EUR");
    QString monedaCargo;
    // This flag decides where the currency comes from: the department's destination currency, used
    // for tips as well, or the department's own currency, with tips staying in EUR.
    if (*conIva) {
        auto destino = data::MonedaDestinoDpto(a.dpto);
        if (!destino.ok())
            return ResultadoApunte::fallido(destino.error());
        monedaCargo = destino->isEmpty() ? QStringLiteral("EUR") : *destino;
        monedaTips = monedaCargo;
        // The donation record below takes its currency from this global, so the EUR fallback has
        // to be stored here before that record is built.
        if (destino->isEmpty())
            terminal::cMonedaDpto = monedaCargo;
    } else {
        auto moneda = data::MonedaDpto(a.dpto);
        if (!moneda.ok())
            return ResultadoApunte::fallido(moneda.error());
        monedaCargo = *moneda;
    }

    std::vector<CamposFichero> registros;
    // The reservation is looked up by guest name only when there is a charge; a posting of tips or
    // donation alone carries RESERVA 0.
    const int reserva = a.importe.isZero() ? 0 : ReservaDeNombre(a.nombre);
    if (!a.importe.isZero()) {
        auto concepto = data::CodigoFrontTurno(a.dpto, a.turno);
        if (!concepto.ok())
            return ResultadoApunte::fallido(concepto.error());
        const bool positivo = a.importe > Importe();
        // The file keeps prices positive and puts the sign in the quantity: a refund of -12.00
        // with a food share of -8.00 is written as CANT -1, PRECIO 12.00 and COMIDA 8.00.
        const int signo = positivo ? 1 : -1;
        const double cantidad = a.cantidad * signo;
        // Whole quantities are stored as integers and others as fractions: 2 units refunded give
        // the integer -2, while 1.5 units stay 1.5.
        const V cant = cantidad == std::floor(cantidad) ? V(qint64(cantidad)) : V(cantidad);
        CamposFichero c { { QStringLiteral("HABITAC"), a.habitacion },
            { QStringLiteral("CONCEPTO"), *concepto }, { QStringLiteral("CANT"), cant },
            { QStringLiteral("FECHA"), fecha }, { QStringLiteral("PRECIO"), a.importe.abs() } };
        if (a.ivaIncluido)
            c.push_back({ QStringLiteral("PRECIO_II"), a.importe.abs() });
        c.push_back({ QStringLiteral("RESERVA"), qint64(reserva) });
        const std::pair<const char *, Importe> partes[]
            = { { "COMIDA", a.comida }, { "BEBIDA", a.bebida }, { "OTROS", a.otros } };
        for (const auto &[nombre, parte] : partes) {
            const QString campo = QString::fromLatin1(nombre);
            // Multiplying by the sign of the charge keeps a share positive on a refund, in line
            // with PRECIO. A share whose sign is opposite to the charge's comes out negative.
            const Importe valor = parte * signo;
            c.push_back({ campo, valor });
            // The food share goes to cents always; the others only on a charge.
            if (a.ivaIncluido)
                c.push_back({ campo + QStringLiteral("_II"),
                    campo == u"COMIDA" || positivo ? valor.redondea(2) : valor });
        }
        c.push_back({ QStringLiteral("PAX"), qint64(a.pax * signo) });
        c.push_back({ QStringLiteral("HORA"), hora });
        c.push_back({ QStringLiteral("FECHCAR"), ahora.date() });
        c.push_back({ QStringLiteral("TICKET"), TicketFichero(a.dpto, a.ticket, true) });
        c.push_back({ QStringLiteral("MONEDA"), monedaCargo });
        registros.push_back(std::move(c));
    }
    // The tips and the donation: their own concept and sign, no shares.
    const auto aparte = [&](const QString &concepto, Importe importe, qint64 pax,
                            const QString &moneda) {
        // Here CANT is just 1 or -1: tips of -2.50 give CANT -1 and PRECIO 2.50, whatever the sign
        // of the charge. TICKET is built without the REGU form, so ticket 0 of department 3 reads
        // "03 0" here and "03 REGU" on the charge. The lambda captures locals by reference and
        // must not outlive this call.
        return CamposFichero { { QStringLiteral("HABITAC"), a.habitacion },
            { QStringLiteral("CONCEPTO"), concepto }, { QStringLiteral("CANT"), signoDe(importe) },
            { QStringLiteral("FECHA"), fecha }, { QStringLiteral("PRECIO"), importe.abs() },
            { QStringLiteral("RESERVA"), qint64(reserva) }, { QStringLiteral("COMIDA"), Importe() },
            { QStringLiteral("BEBIDA"), Importe() }, { QStringLiteral("OTROS"), Importe() },
            { QStringLiteral("PAX"), pax }, { QStringLiteral("HORA"), hora },
            { QStringLiteral("FECHCAR"), ahora.date() },
            { QStringLiteral("TICKET"), TicketFichero(a.dpto, a.ticket, false) },
            { QStringLiteral("MONEDA"), moneda } };
    };
    if (!a.tips.isZero()) {
        // Looked up for the department on the sales screen, or the charging one when none was
        // given: with `dpto` 3 and `dptoVista` 7 the tips concept is that of 7, yet TICKET still
        // starts with "03".
        auto concepto = data::CodigoFrontTipsDpto(dptoVista);
        if (!concepto.ok())
            return ResultadoApunte::fallido(concepto.error());
        registros.push_back(aparte(*concepto, a.tips, a.pax, monedaTips));
    }
    if (donativo) {
        auto concepto = data::CodigoFrontDonativoDpto(dptoVista);
        if (!concepto.ok())
            return ResultadoApunte::fallido(concepto.error());
        // A donation counts no diners, hence PAX 0.
        registros.push_back(aparte(*concepto, a.donativo, 0, terminal::cMonedaDpto));
    }
    // All records go in one call because the append is what makes them all or none; writing them
    // one by one would lose that.
    return EscribeFicheroCargos(registros);
}

} // namespace

bool FicheroCargosActivo()
{
    return !esCero(terminal::Param.lAdvantage);
}

QString TicketFichero(int dpto, int ticket, bool regu)
{
    // Department 3 with ticket 458 gives "03 458", and department 120 gives "120 458", as the
    // width is a minimum. registrosDeCargo compares against this exact text.
    return QStringLiteral("%1 ").arg(dpto, 2, 10, QLatin1Char('0'))
        + (regu && ticket == 0 ? QStringLiteral("REGU") : QString::number(ticket));
}

QDate FechaHotelFichero(int dpto)
{
    const terminal::RutasHotel rutas = terminal::RutasHotelEnCurso();
    // The configured path is split because the reader takes the folder and the table name apart,
    // the latter without its extension.
    return common::LeeFechaHotelDBF(common::ExtraeCarpeta(rutas.frontPara),
        common::ExtraeNombreSinExtension(rutas.frontPara), QStringLiteral("dBase III;"),
        QString::number(dpto));
}

QDate FechaApunteFichero(int dpto)
{
    return esCero(terminal::Param.lFechaHotNo) ? FechaHotelFichero(dpto) : platform::Clock::today();
}

ResultadoApunte EscribeFicheroCargos(
    const std::vector<CamposFichero> &registros, const QString &titulo)
{
    ResultadoApunte fallo;
    // The file is opened before the records are looked at, as the check of required fields needs
    // the columns of the real table.
    auto tabla = abreFichero(terminal::RutasHotelEnCurso().frontOutput, fallo, titulo);
    if (!tabla.ok())
        return fallo;
    // Each record is checked against the file's fields before any is written.
    std::vector<RegistroDbf> listos;
    for (const CamposFichero &campos : registros) {
        auto r = registro(*tabla, campos);
        if (!r.ok())
            return falloFichero(r.error(), titulo);
        listos.push_back(std::move(*r));
    }
    // A payment's records go together, all or none: no charge without its tips.
    auto n = tabla.value().append(listos);
    if (!n.ok())
        return falloFichero(n.error(), titulo);
    ResultadoApunte hecho;
    // Once something is in the file, undoing the caller's transaction would not take it out again,
    // so the flag stays true only for an empty batch.
    hecho.deshaceRollback = listos.empty();
    return hecho;
}

ResultadoApunte CargaFicheroCargos(Db &, const CargoFront &cargo)
{
    ApunteFichero a;
    a.dpto = cargo.dpto;
    a.turno = cargo.turno;
    a.ticket = cargo.documento;
    a.habitacion = cargo.habitacion;
    a.nombre = cargo.nombre;
    a.pax = cargo.comensales;
    // Rounding comes before the test for zero in escribeApunte: 0.004 becomes 0.00 and produces no
    // charge record. `cantidad` keeps its default of 1, as the amount is the total.
    a.importe = cargo.importe.redondea(2);
    a.tips = cargo.tips;
    a.donativo = cargo.donativo;
    a.comida = cargo.comida;
    a.bebida = cargo.bebida;
    a.otros = cargo.otros;
    a.ivaIncluido = cargo.ivaIncluido;
    a.dptoVista = cargo.dptoVista;
    return escribeApunte(a);
}

ResultadoApunte CargaFrontMesaFichero(Db &db, const CargoLineaFront &linea)
{
    // Tested before the queue, so that with the files switched off no line is queued either.
    if (!FicheroCargosActivo())
        return {};
    // In this mode the line goes to the queue through `db` and the charges file is not touched by
    // this call.
    if (terminal::Param.lActivaconexionLobcargoBBDD == 1)
        return EncolaLineaFront(db, linea);
    ApunteFichero a;
    a.dpto = linea.dptoCargo;
    a.turno = linea.turno;
    a.ticket = linea.documento;
    a.habitacion = linea.habitacion;
    a.nombre = linea.nombre;
    a.pax = linea.comensales;
    a.cantidad = linea.unidades;
    // This is the price of one unit and is not multiplied: 3 units at 4.50 give CANT 3 and PRECIO
    // 4.50.
    a.importe = linea.precio.redondea(2);
    a.tips = linea.tips;
    a.comida = linea.comida;
    a.bebida = linea.bebida;
    a.otros = linea.otros;
    a.ivaIncluido = linea.ivaIncluido;
    a.dptoVista = linea.dptoVista;
    return escribeApunte(a);
}

namespace {

// The live records of the charge of `documento` of `dpto` to `habitacion`.
Result<std::vector<int>> registrosDeCargo(
    const QString &habitacion, const QString &dpto, const QString &documento)
{
    using R = Result<std::vector<int>>;
    bool esNumero = false;
    // Parsing to a number lets "3" and "03" both lead to the key "03 "; text that is no number
    // fails before the file is opened.
    const int d = dpto.trimmed().toInt(&esNumero);
    if (!esNumero)
        return R::failure(kErrorComprobarTicket);
    auto tabla = platform::Dbf::open(rutaLocal(terminal::RutasHotelEnCurso().frontOutput));
    if (!tabla.ok())
        return R::failure(kErrorConectarFront);
    const int campoHab = tabla->fieldIndex(QStringLiteral("HABITAC"));
    const int campoTicket = tabla->fieldIndex(QStringLiteral("TICKET"));
    if (campoHab < 0 || campoTicket < 0)
        return R::failure(kErrorComprobarTicket);
    // Must match what TicketFichero writes. `documento` is compared as text, so "0458" does not
    // find "03 458", and a charge with ticket 0 is found by passing "REGU".
    const QString clave
        = QStringLiteral("%1 ").arg(d, 2, 10, QLatin1Char('0')) + documento.trimmed();
    const QString hab = habitacion.trimmed();
    std::vector<int> registros;
    for (int r = 0; r < tabla->recordCount(); ++r) {
        // Deleted records stay in a dBase table with a mark, so without this skip a cancelled
        // charge would still count as posted.
        if (tabla->isDeleted(r))
            continue;
        // Both fields are trimmed because dBase pads text with blanks. Tips and donation records
        // share the room and, unless the ticket is 0, the TICKET of their charge, so they are
        // matched along with it.
        if (tabla->text(r, campoHab).trimmed() == hab
            && tabla->text(r, campoTicket).trimmed() == clave)
            registros.push_back(r);
    }
    return registros;
}

} // namespace

Result<bool> CompruebaFicheroCargos(
    Db &, const QString &habitacion, const QString &dpto, const QString &documento)
{
    auto r = registrosDeCargo(habitacion, dpto, documento);
    if (!r.ok())
        return Result<bool>::failureOf(r);
    return !r->empty();
}

Result<int> BorraFicheroCargos(
    Db &, const QString &habitacion, const QString &dpto, const QString &documento)
{
    auto registros = registrosDeCargo(habitacion, dpto, documento);
    if (!registros.ok())
        return Result<int>::failureOf(registros);
    // Nothing found is a success with count 0, and the file is then not opened for writing.
    if (registros->empty())
        return 0;
    ResultadoApunte fallo;
    // Unlike the search, this open can map the network drive again. The notice left in `fallo` is
    // not used: the caller gets the connection error instead.
    auto tabla = abreFichero(terminal::RutasHotelEnCurso().frontOutput, fallo, kTituloApunteFront);
    if (!tabla.ok())
        return Result<int>::failure(kErrorConectarFront);
    int borrados = 0;
    for (const int r : *registros) {
        // The record numbers come from the earlier search, so both table classes must count
        // records alike, from 0. Marks made before a failure stay in the file, and the error is
        // returned without their count.
        auto b = tabla.value().marcaBorrado(r);
        if (!b.ok())
            return Result<int>::failure(kImposibleActualizarFront + u' ' + b.error());
        // A successful call that answers false adds nothing to the count, so the result may be
        // lower than the number of records found.
        borrados += *b ? 1 : 0;
    }
    return borrados;
}

std::chrono::milliseconds EsperaFicherosFront()
{
    bool ok = false;
    const int s = terminal::leeIniSeccion(
        QStringLiteral("Hotel"), QStringLiteral("EsperaFicheros"), QStringLiteral("5"))
                      .trimmed()
                      .toInt(&ok);
    // "0", "-3" and "2.5" all end as 5 seconds: the first two are not positive and the last does
    // not parse as a whole number.
    return std::chrono::seconds(ok && s > 0 ? s : 5);
}

} // namespace kuz::hotel
