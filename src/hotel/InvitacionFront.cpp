/*
 * Posts an invitation payment to the hotel's front office by one of three routes: a hotel database
 * function, the charges file or a row in OperacionesCargosFront. The two entry points at the end
 * copy their own kind of charge into one Invitacion and then choose the route. The hotel database
 * comes first; without it, nothing is posted unless the charges file is active. Only the first
 * entry point can use the queue, and only the second adjusts the shares to the amount. In all
 * routes the price goes out as an absolute value and the sign travels in the quantity.
 */
#include "hotel/InvitacionFront.h"

#include "data/lookups/ConceptosHotel.h"
#include "data/lookups/FormasPago.h"
#include "hotel/CanalSQL.h"
#include "hotel/DesvioPMS.h"
#include "hotel/FicheroCargos.h"
#include "platform/core/Clock.h"
#include "terminal/Globals.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

#include <QDateTime>

#include <array>
#include <cmath>

namespace kuz::hotel {

using platform::Db;

namespace {

const QString kErrorInvitacion = QStringLiteral("Error al cargar el Ticket de Invitación");
const QString kInvi = QStringLiteral("INVI");

// These 21 entries pair by position with the values porSQL builds, so a parameter added, removed
// or moved here needs the same change there.
constexpr std::array<ParametroHotel, 21> kParametros { {
    { "pcodigohot", "varchar" },
    { "pcodinvitacion", "varchar" },
    { "pdescinvitacion", "varchar" },
    { "ptipo", "varchar" },
    { "pfecha", "date" },
    { "pconcepto", "varchar" },
    { "pcantidad", "integer" },
    { "pprecio", "numeric(19,3)" },
    { "pimporte", "numeric(19,3)" },
    { "pcomida", "numeric(19,3)" },
    { "pbebida", "numeric(19,3)" },
    { "potros", "numeric(19,3)" },
    { "ppax", "integer" },
    { "phora", "timestamp" },
    { "pticket", "varchar" },
    { "pcos_precio", "numeric(19,3)" },
    { "pcos_comida", "numeric(19,3)" },
    { "pcos_bebida", "numeric(19,3)" },
    { "pcos_otros", "numeric(19,3)" },
    { "pmoneda", "varchar" },
    { "pmotivo", "varchar" },
} };

// Both statements are built once, on the first call, and a reference to the chosen one is
// returned.
const QString &sqlInvitacion(bool externo)
{
    static const QString local = SentenciaHotel("sp_folio_cargo_invitacion", kParametros);
    static const QString fuera = SentenciaHotel("sp_folio_cargo_invitacion_externo", kParametros);
    return externo ? fuera : local;
}

bool esCero(const QString &t)
{
    return t.trimmed() == QLatin1String("0");
}

// One invitation as both operations post it.
struct Invitacion
{
    int dpto = 0;
    QString turno;
    int ticket = 0;
    QString codigo; // the authorised person
    QString tipo; // the kind letter
    QString descripcion; // the person's name
    int pax = 0;
    // Stays 1 for ApuntaInvitacionFront; ApuntaInvitacionFront2 puts the line's units here.
    double cantidad = 1;
    Importe importe;
    Importe comida;
    Importe bebida;
    Importe otros;
    int formaPago = 0;
    // When 0, the payment method's code is looked up in `dpto` instead.
    int dptoVista = 0;
    QString moneda;
    QString titulo; // the close's notice
    bool trapped = true; // the ticket's posting names its own failure

    bool positivo() const { return importe > Importe(); }
    // There is no zero sign: 25.00 gives 1, while -25.00 and 0 both give -1.
    int signo() const { return positivo() ? 1 : -1; }
};

// The kind text as the reservation reading leaves it (a "~reservation~" is cut out).
QString tipoTrasReserva(const QString &tipo)
{
    const QString t = tipo.trimmed();
    const qsizetype tilde = t.indexOf(u'~');
    if (t.isEmpty() || tilde < 0)
        return tipo;
    const QString resto = t.mid(tilde + 1);
    return resto.trimmed().isEmpty() ? resto : resto.section(u'~', 0, 0);
}

// The payment method's front-office code, in the department shown on the sales screen.
Result<QString> codigoFormaPago(const Invitacion &inv)
{
    return data::CodigoFrontFormaPago(inv.dptoVista != 0 ? inv.dptoVista : inv.dpto, inv.formaPago);
}

// Engine, concept and hotel date are settled before the hotel function is called, so a failure in
// any of them returns with nothing posted.
ResultadoApunte porSQL(Db &db, const Invitacion &inv)
{
    if (db.engine() != platform::Engine::PostgreSQL)
        return RehusaApunteSQL(kSQLNecesitaPostgreSQL, {}, inv.titulo);
    auto concepto = data::CodigoFrontTurno(inv.dpto, inv.turno);
    if (!concepto.ok())
        return ResultadoApunte::fallido(concepto.error(), inv.titulo);
    const Desvio desvio = Desvio::actual();
    // The posting date is the one read for the hotel, not the terminal's clock; the clock only
    // fills phora.
    const QDate fecha = LeeFechaHotelSQL(db, terminal::lCodigoHotel, desvio);
    if (!fecha.isValid())
        return RehusaApunteSQL(kSinFechaHotelSQL, {}, inv.titulo);
    const QString cero = Importe().toSqlText();
    // The quantity is rounded to a whole number, halves away from zero: 2 units of a negative
    // amount go as -2, and 1.5 units of a positive one as 2. Price and amount both carry the
    // absolute amount, while the shares keep their own sign. The kind sent is the first character
    // of the person's code, not `tipo`, and the name is cut to 50 characters.
    const QVariantList valores { terminal::lCodigoHotel, inv.codigo, inv.descripcion.left(50),
        inv.codigo.left(1), fecha, *concepto, qint64(std::lround(inv.cantidad * inv.signo())),
        inv.importe.abs().toSqlText(), inv.importe.abs().toSqlText(), inv.comida.toSqlText(),
        inv.bebida.toSqlText(), inv.otros.toSqlText(), inv.pax, platform::Clock::now(),
        QString::number(inv.ticket), cero, cero, cero, cero, inv.moneda,
        QStringLiteral("INVITACION") };
    // A zero invitation is still handed to the hotel, as quantity -1 of nothing.
    auto r = LlamaHotelSQL(db, sqlInvitacion(desvio.externo()), valores);
    if (!r.ok()) {
        ResultadoApunte f = FallaHotelSQL(r.error(), inv.titulo);
        // The extra link notice belongs to ApuntaInvitacionFront alone; ApuntaInvitacionFront2
        // clears the flag and returns the plain failure.
        if (inv.trapped) {
            f.avisoEnlace = kErrorInvitacion;
            f.tituloEnlace = QStringLiteral("KUZ");
        }
        return f;
    }
    return {};
}

ResultadoApunte porFichero(const Invitacion &inv)
{
    // Unlike the hotel function, the file gets no record for a zero amount; the state tells the
    // caller so without it being a failure.
    if (inv.importe.isZero()) {
        ResultadoApunte r;
        r.estado = EstadoApunte::NadaQueApuntar;
        return r;
    }
    auto concepto = data::CodigoFrontTurno(inv.dpto, inv.turno);
    if (!concepto.ok())
        return ResultadoApunte::fallido(concepto.error(), inv.titulo);
    QString habitacion = kInvi;
    QString codigo = inv.codigo;
    QString tipo = inv.tipo;
    // Any lZelt other than "0", a blank one included, puts the payment method's code in both the
    // room and the person's code, and empties the kind. With "0" the room is INVI and the person's
    // own code and kind are written.
    if (!esCero(terminal::Param.lZelt)) {
        auto forma = codigoFormaPago(inv);
        if (!forma.ok())
            return ResultadoApunte::fallido(forma.error(), inv.titulo);
        habitacion = codigo = *forma;
        tipo.clear();
    }
    const int s = inv.signo();
    const double cantidad = inv.cantidad * s;
    using V = platform::RegistroDbf::Valor;
    // The clock is read once, so HORA and FECHCAR belong to the same moment even around midnight.
    const QDateTime ahora = platform::Clock::now();
    // Multiplying by the sign turns a refund into a negative quantity of positive money: an amount
    // of -10 with a food share of -10 and 2 guests gives CANT -1, PRECIO 10, COMIDA 10 and PAX -2.
    // RESERVA is taken from the original `inv.tipo`, so it does not depend on the kind having been
    // emptied above.
    const CamposFichero campos { { QStringLiteral("HABITAC"), habitacion },
        { QStringLiteral("COD_INVITA"), codigo }, { QStringLiteral("TIP_INVITA"), tipo },
        { QStringLiteral("CONCEPTO"), *concepto },
        { QStringLiteral("CANT"),
            cantidad == std::floor(cantidad) ? V(qint64(cantidad)) : V(cantidad) },
        { QStringLiteral("FECHA"), FechaApunteFichero(inv.dpto) },
        { QStringLiteral("PRECIO"), inv.importe.abs() },
        { QStringLiteral("RESERVA"), qint64(ReservaDeNombre(inv.tipo)) },
        { QStringLiteral("COMIDA"), inv.comida * s }, { QStringLiteral("BEBIDA"), inv.bebida * s },
        { QStringLiteral("OTROS"), inv.otros * s }, { QStringLiteral("PAX"), qint64(inv.pax * s) },
        { QStringLiteral("HORA"), ahora.time().toString(QStringLiteral("HH:mm:ss")) },
        { QStringLiteral("FECHCAR"), ahora.date() },
        { QStringLiteral("TICKET"), TicketFichero(inv.dpto, inv.ticket, true) },
        { QStringLiteral("MONEDA"), inv.moneda } };
    return EscribeFicheroCargos({ campos }, inv.titulo);
}

ResultadoApunte enCola(Db &db, const Invitacion &inv)
{
    if (inv.importe.isZero()) {
        ResultadoApunte r;
        r.estado = EstadoApunte::NadaQueApuntar;
        return r;
    }
    // The queued room is the payment method's code in every case; lZelt plays no part here.
    auto hab = codigoFormaPago(inv);
    if (!hab.ok())
        return ResultadoApunte::fallido(hab.error(), inv.titulo);
    auto concepto = data::CodigoFrontTurno(inv.dpto, inv.turno);
    if (!concepto.ok())
        return ResultadoApunte::fallido(concepto.error(), inv.titulo);
    // The person's code and kind are queued only when the payment method's code is exactly INVI;
    // for other codes both columns get an empty text.
    const bool invi = *hab == kInvi;
    const QDateTime ahora = platform::Clock::now();
    const Importe cero;
    // Twenty-six values are bound by position and ProcesarSQL is the literal 1, so a new column
    // needs its placeholder and its value in the same place. Cantidad takes just the sign, 1 or
    // -1, Precio the absolute amount, and the shares go with the sign they came with.
    const platform::Status st = db.deferExec(
        QStringLiteral("INSERT INTO OperacionesCargosFront (Dpto, Turno, Ticket, Hab, Reserva, "
                       "Pax, Fecha, Hora, Precio, Comida, Bebida, Otros, FechaCargo, MotivoAnula, "
                       "Moneda, Tips, Concepto, Motivo, Cantidad, Precio_II, Comida_II, "
                       "Bebida_II, Otros_II, Cod_Invita, Tip_Invita, Codigohot, ProcesarSQL) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, 1)"),
        { inv.dpto, inv.turno, inv.ticket, *hab, ReservaDeNombre(inv.tipo), inv.pax * inv.signo(),
            FechaHotelFichero(inv.dpto), ahora.time(), inv.importe.abs().toVariant(),
            inv.comida.toVariant(), inv.bebida.toVariant(), inv.otros.toVariant(), ahora.date(),
            QString(), inv.moneda, cero.toVariant(), *concepto, QString(), inv.signo(),
            cero.toVariant(), cero.toVariant(), cero.toVariant(), cero.toVariant(),
            invi ? inv.codigo : QString(), invi ? tipoTrasReserva(inv.tipo) : QString(),
            terminal::lCodigoHotel });
    if (!st.ok())
        return ResultadoApunte::fallido(st.error(), inv.titulo);
    return {};
}

} // namespace

ResultadoApunte ApuntaInvitacionFront(Db &db, const CargoFront &cargo)
{
    Invitacion inv;
    inv.dpto = cargo.dpto;
    inv.turno = cargo.turno;
    inv.ticket = cargo.documento;
    inv.codigo = cargo.habitacion;
    inv.tipo = cargo.nombre;
    inv.descripcion = cargo.invitado;
    inv.pax = cargo.comensales;
    inv.importe = cargo.importe;
    inv.comida = cargo.comida;
    inv.bebida = cargo.bebida;
    inv.otros = cargo.otros;
    inv.formaPago = cargo.formaPago;
    inv.dptoVista = cargo.dptoVista;
    inv.titulo = kTituloApunteInvitacion;
    inv.moneda = terminal::cMonedaDpto;
    // With tax included, the department's own front-office currency replaces the terminal's, and
    // EUR stands in when it has none. A failed lookup ends here, before anything is posted.
    if (cargo.ivaIncluido) {
        auto moneda = data::MonedaFrontDpto(cargo.dpto);
        if (!moneda.ok())
            return ResultadoApunte::fallido(moneda.error(), inv.titulo);
        inv.moneda = moneda->isEmpty() ? QStringLiteral("EUR") : *moneda;
    }
    // Asked before FicheroCargosActivo, so an inactive charges file does not stop a posting
    // through the hotel database.
    if (terminal::RutasHotelEnCurso().conexionFrontSQL)
        return porSQL(db, inv);
    if (!FicheroCargosActivo()) {
        ResultadoApunte r;
        r.estado = EstadoApunte::NadaQueApuntar;
        return r;
    }
    if (terminal::Param.lActivaconexionLobcargoBBDD == 1)
        return enCola(db, inv);
    return porFichero(inv);
}

// Posts one line, with its units as the quantity and its price as the amount. It goes to the hotel
// database or the charges file, never to the queue.
ResultadoApunte ApuntaInvitacionFront2(Db &db, const CargoLineaFront &linea)
{
    Invitacion inv;
    inv.dpto = linea.dptoCargo;
    inv.turno = linea.turno;
    inv.ticket = linea.documento;
    inv.codigo = linea.habitacion;
    inv.tipo = linea.nombre;
    inv.descripcion = linea.invitado;
    inv.pax = linea.comensales;
    inv.cantidad = linea.unidades;
    inv.importe = linea.precio;
    inv.comida = linea.comida;
    inv.bebida = linea.bebida;
    inv.otros = linea.otros;
    inv.formaPago = linea.formaPago;
    inv.dptoVista = linea.dptoVista;
    inv.moneda = terminal::cMonedaDpto;
    inv.titulo = kTituloApunteInvitacion;
    inv.trapped = false;
    if (terminal::RutasHotelEnCurso().conexionFrontSQL)
        return porSQL(db, inv);
    // The shares make up the amount: the difference goes to the first share in use.
    const Importe suma = inv.comida + inv.bebida + inv.otros;
    // Reached only on the file route; the hotel database gets the shares as they came. With an
    // amount of 10, food 6 and drink 3, the missing 1 makes food 7. With the three shares at zero,
    // the whole 10 goes to `otros`.
    if (inv.importe != suma) {
        const Importe d = inv.importe.abs() - suma.abs();
        if (!inv.comida.isZero())
            inv.comida += d;
        else if (!inv.bebida.isZero() && inv.otros.isZero())
            inv.bebida += d;
        else
            inv.otros += d;
    }
    if (!FicheroCargosActivo()) {
        ResultadoApunte r;
        r.estado = EstadoApunte::NadaQueApuntar;
        return r;
    }
    return porFichero(inv);
}

} // namespace kuz::hotel
