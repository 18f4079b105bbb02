/*
 * Charges a table from the five payment slots a handheld sends as text. The slots are parsed and
 * checked, given their share of the taxable base and handed to the shared close, CierraMesa, whose
 * hooks run the hotel front-office postings and the fiscal steps inside it. The postings go out in
 * two rounds: grouped lines first, then each slot with what is left. The caller's total and covers
 * change only after the commit. The document numbers are then published as terminal globals, which
 * the printing step reads, so printing has to follow a successful close.
 */
#include "charging/cierre/CierreMesaCobro.h"

#include "charging/ImprimeTicket.h"
#include "charging/cierre/ApuntesFront.h"
#include "charging/cierre/CierreMesa.h"
#include "common/Avisos.h"
#include "data/cobro/BasesCobro.h"
#include "data/cobro/PartesLineas.h"
#include "data/hotel/ApuntesCobro.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Lectura.h"
#include "data/lookups/Ofertas.h"
#include "data/lookups/Personal.h"
#include "data/lookups/Productos.h"
#include "data/mesas/ConsultasMesa.h"
#include "data/tira/LineaTira.h"
#include "data/tira/Operaciones.h"
#include "data/ventas/Arranque.h"
#include "fiscal/ticketbai/CierreTicketBAI.h"
#include "fiscal/verifactu/CierreVerifactu.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "platform/core/Fraccion.h"
#include "terminal/Enlaces.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QThread>

namespace kuz::charging {

using hotel::CargoLineaFront;
using hotel::RegistroAlmacen;
using hotel::ResultadoApunte;
using platform::Clock;
using platform::Db;
using platform::Result;
using platform::Status;

namespace {

// A number as the handheld writes it: a decimal point or comma, an optional sign; empty is 0.
std::optional<Importe> leeNumero(const QString &texto)
{
    // Both separators end up as a comma, so "12.50" and "12,50" read alike. A text with both, such
    // as "1.234,50", becomes "1,234,50" and fails the pattern below instead of being read as some
    // other amount.
    QString t = texto.trimmed();
    if (t.isEmpty())
        return Importe();
    t.replace(u'.', u',');
    // Accepts "5", "5,", ",5" and "-5,25"; refuses letters, inner blanks, and a sign or comma
    // without digits.
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+(,\\d*)?|,\\d+)$"));
    if (!numero.match(t).hasMatch())
        return std::nullopt;
    // The conversion may still refuse a text that passed the pattern. Either refusal reaches the
    // caller as nullopt, which is not the same as the valid zero of an empty text.
    auto r = Importe::fromText(t);
    if (!r.ok())
        return std::nullopt;
    return *r;
}

// The first five characters after the leading blanks.
QString cincoSinBlancos(const QString &texto)
{
    // Only leading blanks are skipped, and later ones count towards the five: "  0101 A" gives
    // "0101 " with its blank. A text of blanks alone gives an empty string.
    qsizetype i = 0;
    while (i < texto.size() && texto.at(i) == u' ')
        ++i;
    return texto.mid(i, 5);
}

} // namespace

// Works in two passes: the first reads the slots and stops at the first entry it refuses, the
// second splits the base, which needs all five amounts at once. A refusal is a successful result
// with rechazo set, while a failed result means a lookup failed, so the caller has to test both
// before using the slots.
platform::Result<DatosPagoHandheld> LeePagosHandheld(int departamento, const PagosHandheld &pagos,
    double f, const std::optional<data::ParteCobro> &parte)
{
    using R = platform::Result<DatosPagoHandheld>;
    DatosPagoHandheld d;
    // The slot is reported counting from 1: index 2 is told as payment 3.
    const auto rechaza = [&](const char *campo, int slot) {
        d.rechazo = DatosPagoHandheld::Rechazo { QString::fromUtf8(campo), slot + 1 };
        return d;
    };
    for (int i = 0; i < 5; ++i) {
        const auto &campos = pagos[size_t(i)];
        PagoHandheld &p = d.pagos[size_t(i)];
        const auto importe = leeNumero(campos[kImporte]);
        if (!importe)
            return rechaza("importe", i);
        const auto forma = leeNumero(campos[kFormaPago]);
        // The method must be a whole number: "3,0" passes as 3, "3,5" is refused. An empty entry
        // reads as method 0, so an unused slot goes through the type lookup below too.
        if (!forma || forma->redondea(0) != *forma)
            return rechaza("forma de pago", i);
        p.importe = *importe;
        p.conIva = importe->redondea(2);
        p.forma = int(forma->units() / Importe::kEscala);
        // Judged on the amount as entered, before conIva's rounding to cents; a negative amount
        // counts as well.
        if (!importe->isZero())
            ++d.pagados;
        auto tipo = data::TipoFormaPago(p.forma, departamento);
        if (!tipo.ok())
            return R::failureOf(tipo);
        p.tipo = *tipo;
        // A negative type is refused only when the slot carries an amount, so an unused slot may
        // hold a method without a usable type.
        if (p.tipo < 0 && !importe->isZero())
            return rechaza("forma de pago", i);

        const QString &habitacion = campos[kHabitacion];
        const QString &nombre = campos[kNombre];
        p.habitacion = habitacion;
        p.nombre = nombre;
        if (p.tipo == data::Habitacion) {
            if (!importe->isZero() && habitacion.trimmed().isEmpty())
                return rechaza("habitación", i);
            // Each room slot overwrites this, so with rooms in payments 1 and 3 the document keeps
            // the room of payment 3. The reservation and the guest's name come from the first
            // payment only.
            d.habitacion = cincoSinBlancos(habitacion);
            if (i == 0) {
                // The extraction works on its own copy because the entry is still needed whole
                // below, where it is cut at the parenthesis: "HUESPED (12)" leaves "HUESPED " as
                // the name.
                QString copia = nombre;
                auto reserva = data::ExtraeReserva(copia);
                if (!reserva.ok())
                    return rechaza("nombre", i);
                d.reserva = *reserva;
                const qsizetype parentesis = nombre.indexOf(u'(');
                d.nombre = parentesis < 0 ? nombre : nombre.left(parentesis);
            }
            // The fifth slot does not raise this flag, which later helps to choose the kind of
            // document.
            if (i < 4)
                d.habitacionEnPagos = true;
        }
        if (p.tipo != data::Invitacion) {
            p.habitacion = cincoSinBlancos(habitacion);
        } else {
            // The invitation's kind is the fifth character of its entry.
            p.habitacion = habitacion.left(5);
            const QChar clase = p.habitacion.size() == 5 ? p.habitacion.at(4) : QChar(u' ');
            p.nombre = QString(clase) + u'~' + nombre;
        }
    }
    // Each slot's share of the ticket's base: the slots add up to it, to the cent.
    std::vector<Importe> conIva;
    for (const PagoHandheld &p : d.pagos)
        conIva.push_back(p.conIva);
    // The tax may come as a whole factor or as a bare rate, and both end up as a factor: 1,10 is
    // used as it is, 0,10 becomes 1,10.
    const std::vector<Importe> bases
        = data::BasesDeSlots(conIva, -1, Importe(), f > 1 ? f : 1 + f, parte);
    for (size_t i = 0; i < d.pagos.size(); ++i)
        d.pagos[i].neto = bases[i];
    return d;
}

// Names and values are two parallel lists matched by position, so a column added to one needs its
// value at the same place in the other. There are 4 leading entries, 5 for each of the 5 slots and
// 5 closing ones, 34 in all.
charging::ColumnasCobro ColumnasPagoHandheld(
    const DatosPagoHandheld &d, const QString &turno, int comensales)
{
    charging::ColumnasCobro c;
    c.columnas = QStringList { QStringLiteral("Turno"), QStringLiteral("Comensales"),
        QStringLiteral("Dto"), QStringLiteral("Tips") };
    c.valores = QVariantList { turno, comensales, 0.0, Importe().toVariant() };
    for (int i = 0; i < 5; ++i) {
        const PagoHandheld &p = d.pagos[size_t(i)];
        c.columnas << QStringLiteral("Fp%1").arg(i) << QStringLiteral("Imp%1").arg(i)
                   << QStringLiteral("Hab%1").arg(i) << QStringLiteral("Nom%1").arg(i)
                   << QStringLiteral("Imp%1Iva").arg(i);
        // The plain Imp column takes the net share and the one ending in Iva the amount with tax;
        // swapping them would store the base as the amount paid.
        c.valores << p.forma << p.neto.toVariant() << p.habitacion << p.nombre
                  << p.conIva.toVariant();
    }
    c.columnas << QStringLiteral("Reserva") << QStringLiteral("Nombre")
               << QStringLiteral("Habitacion") << QStringLiteral("FpTips")
               << QStringLiteral("Fk_IdCliente");
    // Discount, tips, tip method and client are fixed values here, since the payment slots bring
    // none of them.
    c.valores << QString::number(d.reserva) << d.nombre << d.habitacion << -1 << 0;
    return c;
}

QString TextoUltimoCobro(int ticket, Importe total)
{
    // The total with the regional comma and no fixed decimals ("24,5").
    QString t = total.toString(4);
    // Zeros are cut only when there is a comma, or "100" would shrink to "1". "24,5000" becomes
    // "24,5", while "30,0000" becomes "30," and then loses the comma too.
    if (t.contains(u',')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u','))
            t.chop(1);
    }
    return QStringLiteral("ÚLTIMA FACTURA COBRADA : %1: %2 € a las %3")
        .arg(ticket)
        .arg(t, Clock::time().toString(QStringLiteral("HH:mm:ss")));
}

namespace {

// The front-office postings of a handheld charge, inside its close: first the lines of grouped
// products one by one, then each payment slot.
class ApuntesHandheld
{
public:
    // Keeps references to the close, the slots and the caller's total and covers, so it must not
    // outlive them, and it changes the last two in place. The document number is fixed at
    // construction, so the object has to be built once the close has its numbers; a delivery
    // note's number goes before the ticket's.
    ApuntesHandheld(data::CierreEnCurso &c, const DatosPagoHandheld &d, const PagosHandheld &pagos,
        int camarero, Importe &total, int &comensales)
        : c(c)
        , db(c.db)
        , d(d)
        , pagos(pagos)
        , dpto(c.ctx.departamento)
        , camarero(camarero)
        , total(total)
        , comensales(comensales)
        , f(c.factorIva)
        , almacen(terminal::activo(terminal::Param.lAlmacen))
        , documento(c.estado.nAlbaranActual != 0 ? c.estado.nAlbaranActual : c.estado.nTiquetActual)
    { }

    data::RespuestaGancho ejecuta();

private:
    // Each step returns nullopt to go on, or the answer that ends the hook, which ejecuta passes
    // back unchanged.
    std::optional<data::RespuestaGancho> partes();
    std::optional<data::RespuestaGancho> lineasAgrupadas();
    std::optional<data::RespuestaGancho> pago(int i);
    std::optional<data::RespuestaGancho> invitacion(int i);
    // Whether a rolled-back close of this table already delivered it (now this close's).
    platform::Result<bool> entregado(const data::CargoFront &cargo, int fila);
    std::optional<data::RespuestaGancho> textoIva(bool hastaDos);
    // What slot `i` posted (`cargo`), or that it posted nothing, kept with the document.
    std::optional<data::RespuestaGancho> registra(
        int i, const data::CargoFront *cargo, bool invitacion);
    // Returns false when the record could not be written; the reason stays in falloAlmacen for the
    // refusal.
    bool escribeAlmacen(
        ResultadoApunte (*escribe)(Db &, const RegistroAlmacen &), int forma, const QString &modo);

    data::CierreEnCurso &c;
    Db &db;
    const DatosPagoHandheld &d;
    const PagosHandheld &pagos;
    const int dpto;
    const int camarero;
    Importe &total;
    int &comensales;
    const double f;
    const bool almacen;
    const int documento;

    // Whether the front office takes amounts with tax. It is read before anything else because the
    // parts, the grouped lines and the slot amounts must all be in the same mode.
    bool ivaInc = false;
    // The ticket's food, drink and other. The grouped lines take off what they post before the
    // rest is shared over the slots.
    Importe comida, bebida, otros;
    // The slot in hand.
    QString habitacion, huesped, iva;
    int pax = 0;
    Importe importeNeto, importeConIva, comidaPago, bebidaPago, otrosPago;
    // True until a stock record fails, so a slot that writes none is not held back by them.
    bool resumen = true, lineas = true;
    ResultadoApunte falloAlmacen; // the first stock-file posting that failed
    int filaActual = 0;
    RutasFront rutas = RutasFront::actuales();
    std::vector<data::PartesDeApunte> repartidas; // each slot's food, drink and other
    Importe agrupadas; // what the grouped lines posted on their own
    std::vector<Importe> apuntables; // what each slot posts, less the grouped lines

    // Clearing old records and writing new ones both take their key from here, so they cannot
    // drift apart and address different documents.
    data::ClaveDocumento claveCobro() const
    {
        return data::ClaveDocumentoCobro(
            dpto, c.estado.cSerieTicket, c.estado.nTiquetActual, c.estado.nAlbaranActual);
    }
};

// The order of the steps matters. The tax mode decides which amounts are summed, partes fills the
// ticket's parts, lineasAgrupadas lowers them and fills agrupadas, and only then can the remainder
// be shared over the slots. The first step that gives an answer ends the hook; sigue lets the
// close go on.
data::RespuestaGancho ApuntesHandheld::ejecuta()
{
    // The covers of the first line as the table had them, not the handheld's.
    comensales = c.lineas && !c.lineas->empty() ? c.lineas->front().comensalesCopiados : 0;
    auto inc = data::EnviaFrontIvaIncDpto(dpto);
    if (!inc.ok())
        return data::falloGancho(inc);
    ivaInc = *inc;
    if (auto r = partes())
        return *r;
    if (auto r = lineasAgrupadas())
        return *r;
    // Works with a whole factor or a bare rate: a total of 20,00 becomes 22,00 with 1,1 and with
    // 0,1. The result goes out through the reference, and CierraMesaHandheld hands it to its
    // caller after the commit.
    total = f > 1 ? total.multiplica(f, 2) : total.multiplica(1 + f, 2);
    if (terminal::Param.lTIncluido == QLatin1String("1"))
        total = total.redondea(2);
    pax = comensales;
    // Has to stay ahead of the slot loop: registra writes under the same key, so a later call
    // would also hit the records of this very close.
    if (d.pagados > 0)
        if (const Status st = data::OlvidaApuntesCobro(db, claveCobro()); !st.ok())
            return data::falloGancho(st);
    // Each slot's food, drink and other, shared over the slots at once as the window shares
    // its rows.
    std::vector<Importe> importes;
    // The slots' amounts follow the same tax mode as the parts they are split into.
    for (const PagoHandheld &p : d.pagos)
        importes.push_back(ivaInc ? p.conIva : p.neto);
    auto dividida = c.lineas ? PartesDeLaMesaDividida(db, dpto, c.ctx.mesa, *c.lineas, !ivaInc)
                             : Result<std::optional<data::PartesDeApunte>>(std::nullopt);
    if (!dividida.ok())
        return data::falloGancho(dividida);
    // What the grouped lines posted on their own is taken off the slots, the first first, so
    // that the slots post what is left of the ticket and no line twice.
    apuntables = data::RestaDeApuntes(importes, agrupadas);
    // A divided table brings its own parts; otherwise the running sums are used, already lowered
    // by the grouped lines.
    repartidas = data::RepartoApuntes(
        apuntables, dividida->value_or(data::PartesDeApunte { comida, bebida, otros }));
    for (int i = 0; i < 5; ++i) {
        // An empty slot leaves no record at all, unlike a paid slot whose method does not post,
        // which is recorded with a null charge.
        if (d.pagos[size_t(i)].importe.isZero())
            continue;
        if (auto r = pago(i))
            return *r;
    }
    return data::RespuestaGancho::sigue();
}

std::optional<data::RespuestaGancho> ApuntesHandheld::partes()
{
    // The sums run over a plain copy of the staged lines; without staged lines they run over an
    // empty list.
    data::LineasPartes l;
    if (c.lineas) {
        l.reserve(c.lineas->size());
        for (const data::LineaStaged &s : *c.lineas)
            l.push_back(s.cobro);
    }
    using Rutina = platform::Result<Importe> (*)(const data::LineasPartes &, int, double);
    // The routine tables and destino run in step: index 0 is food, 1 drink and 2 other. A change
    // of order in one has to be made in all three.
    const Rutina conIva[] = { data::ImporteComidaLineasIva, data::ImporteBebidaLineasIva,
        data::ImporteOtrosLineasIva };
    const Rutina netas[]
        = { data::ImporteComidaLineas, data::ImporteBebidaLineas, data::ImporteOtrosLineas };
    Importe *destino[] = { &comida, &bebida, &otros };
    for (int i = 0; i < 3; ++i) {
        auto r = (ivaInc ? conIva[i] : netas[i])(l, dpto, 0);
        if (!r.ok())
            return data::falloGancho(r);
        *destino[i] = *r;
    }
    return std::nullopt;
}

std::optional<data::RespuestaGancho> ApuntesHandheld::lineasAgrupadas()
{
    // Leaving here keeps agrupadas at zero, so the slots carry the whole ticket.
    if (total.isZero() || !terminal::activo(terminal::Param.lAgrupaLinea) || !c.lineas
        || c.lineas->empty())
        return std::nullopt;
    // The grouped lines all go against the first slot's method and room, even when other slots pay
    // part of the ticket.
    const PagoHandheld &primero = d.pagos[0];
    QString hab, nombre, invitado;
    if (primero.tipo == data::Habitacion) {
        // The room goes as the handheld wrote it, not as the five characters kept in the slot. An
        // invitation uses the stored texts instead, and its name as entered travels apart in
        // invitado.
        hab = pagos[0][kHabitacion];
        nombre = pagos[0][kNombre];
    } else if (primero.tipo == data::Invitacion) {
        hab = primero.habitacion;
        nombre = primero.nombre;
        invitado = pagos[0][kNombre];
    } else {
        auto codigo = data::CodigoFrontFormaPago(dpto, primero.forma);
        if (!codigo.ok())
            return data::falloGancho(codigo);
        hab = *codigo;
    }
    auto noActu = data::NoActuFrontFormaPago(primero.forma, dpto);
    if (!noActu.ok())
        return data::falloGancho(noActu);
    const bool unidadesPax = terminal::Param.lCargaUnidadesPax != 0;
    const bool porUnidades = ivaInc && !terminal::RutasHotelEnCurso().conexionFrontSQL;

    for (const data::LineaStaged &s : *c.lineas) {
        // A line skipped here is not lost: it stays in the parts and amounts that the slots post.
        if (s.tipoCargo == QLatin1String("B") || !s.agrupado)
            continue;
        const charging::LineaCobro &l = s.cobro;
        CargoLineaFront linea;
        linea.precio = PrecioLineaFront(l.importe, f, ivaInc);
        linea.unidades = l.unidades;
        // This writes to the shared covers, so the last grouped line also sets the covers posted
        // with the first slot and those returned to the caller.
        if (f > 1)
            comensales = unidadesPax ? int(l.unidades) : s.comensalesCopiados;
        linea.comensales = comensales;
        // The parts are worked out on the whole line or on one unit, and the deduction below evens
        // this out. With a price of 3,00, 4 units and half of it food, the line base is 12,00 and
        // its food 6,00, taken off once; the unit base is 3,00 and its food 1,50, taken off 4
        // times, again 6,00.
        const Importe base = porUnidades ? linea.precio.multiplica(l.unidades) : linea.precio;
        const data::ParteProducto tipos[] = { data::ParteProducto::Comida,
            data::ParteProducto::Bebida, data::ParteProducto::Otros };
        const QVariant *por[] = { &l.porComida, &l.porBebida, &l.porOtros };
        Importe *destino[] = { &linea.comida, &linea.bebida, &linea.otros };
        for (int i = 0; i < 3; ++i) {
            auto fr = data::FraccionDeParte(tipos[i], l.tipo, *por[i]);
            if (!fr.ok())
                return data::falloGancho(fr);
            *destino[i] = base.multiplica(*fr, 2);
        }
        // With the transfer switched on, a line of department 3 with destination 12 is posted to
        // 12; a destination of 0 or 3 leaves it in 3.
        linea.dptoCargo = terminal::Param.lTraspasoFra != QLatin1String("0") && s.dptoDestino != 0
                && s.dptoDestino != dpto
            ? s.dptoDestino
            : dpto;
        linea.turno = c.ctx.turno;
        linea.documento = documento;
        linea.habitacion = hab;
        linea.nombre = nombre;
        linea.ivaIncluido = ivaInc;
        linea.dptoVista = c.ctx.departamento;
        linea.camareroVista = camarero;
        linea.mesa = c.ctx.mesa;
        if (primero.tipo == data::Invitacion) {
            linea.formaPago = primero.forma;
            linea.invitado = invitado;
        }
        if (!*noActu) {
            // The same description serves to ask whether the line was already delivered and to
            // note its sending, so both see one identical posting. The row -1 sets grouped lines
            // apart from the slots, which use 0 to 4.
            const data::CargoFront comoCargo = hotel::CargoDeLinea(
                linea, linea.invitado.isEmpty() ? linea.nombre : linea.invitado);
            auto ya = entregado(comoCargo, -1);
            if (!ya.ok())
                return data::falloGancho(ya);
            if (!*ya) {
                const auto r = enviaAnotado(c, comoCargo, -1, [&] {
                    return primero.tipo == data::Invitacion
                        ? hotel::CargaInvitacionFront2(db, linea)
                        : hotel::CargaFrontMesa(db, linea);
                });
                // There are two levels of result: the outer one, when it fails, makes the hook
                // fail, while the inner one is the front office's answer and makes the close be
                // refused with its reason.
                if (!r.ok())
                    return data::falloGancho(r);
                if (!r->ok())
                    return rehusaApunte(hotel::kTituloApunteFront, *r);
            }
        }
        if (*noActu)
            continue;
        // Posted by units, the parts are the line's; else each unit's.
        const double veces = porUnidades ? 1 : l.unidades;
        // Also done for a line that an earlier attempt delivered: the front office already has it,
        // so the slots must not carry it again. A method that does not post never gets here, and
        // the line stays in the slots' share.
        comida -= linea.comida.multiplica(veces, 2);
        bebida -= linea.bebida.multiplica(veces, 2);
        otros -= linea.otros.multiplica(veces, 2);
        agrupadas += linea.precio.multiplica(l.unidades, 2);
    }
    return std::nullopt;
}

// Fills the members of the slot in hand first, because the stock records are built from them and
// not from arguments. Then come the stock records, the posting, the optional check in the front
// office and the document's own record. A refusal or failure returns at once, so registra is
// reached only by slots that went through or had nothing to post.
std::optional<data::RespuestaGancho> ApuntesHandheld::pago(int i)
{
    filaActual = i;
    const PagoHandheld &p = d.pagos[size_t(i)];
    const Importe importe = p.conIva; // A
    importeNeto = p.neto; // N
    importeConIva = importe;
    comidaPago = bebidaPago = otrosPago = Importe();
    if (!total.isZero()) {
        comidaPago = repartidas[size_t(i)][0];
        bebidaPago = repartidas[size_t(i)][1];
        otrosPago = repartidas[size_t(i)][2];
    }
    // The covers go with the first slot and later ones post 0, so four guests paying in two slots
    // are not counted as eight.
    if (i > 0)
        pax = 0;
    if (p.tipo == data::Invitacion)
        return invitacion(i);

    if (p.tipo == data::Habitacion) {
        habitacion = pagos[size_t(i)][kHabitacion];
        huesped = pagos[size_t(i)][kNombre];
    } else {
        auto codigo = data::CodigoFrontFormaPago(dpto, p.forma);
        if (!codigo.ok())
            return data::falloGancho(codigo);
        habitacion = *codigo;
        huesped.clear();
    }
    auto noActu = data::NoActuFrontFormaPago(p.forma, dpto);
    if (!noActu.ok())
        return data::falloGancho(noActu);
    // This exit comes before the stock records and the posting; the null charge records that the
    // slot posted nothing.
    if (*noActu || c.esSociedad)
        return registra(i, nullptr, false);

    // Pre-invoice mode counts only when the document has a ticket number; a document without one
    // takes the ordinary path below.
    const bool prefactura
        = c.estado.nTiquetActual != 0 && terminal::activo(terminal::Param.PreFactura);
    bool cargoOk = true;
    data::CargoFront cargo;
    cargo.dpto = dpto;
    cargo.turno = c.ctx.turno;
    cargo.documento = documento;
    cargo.habitacion = habitacion;
    cargo.nombre = huesped;
    cargo.comensales = pax;
    // The posting carries what the grouped lines left of the slot, while the stock records keep
    // the slot's whole amounts.
    cargo.importe = apuntables[size_t(i)];
    cargo.comida = comidaPago;
    cargo.bebida = bebidaPago;
    cargo.otros = otrosPago;
    cargo.ivaIncluido = ivaInc;
    // The waiter goes here only for pre-invoices or amounts with tax, otherwise 0; camareroVista
    // carries the waiter in both cases.
    cargo.camarero = prefactura || ivaInc ? camarero : 0;
    cargo.albaran = c.estado.nAlbaranActual;
    cargo.mesa = c.ctx.mesa;
    cargo.formaPago = p.forma;
    cargo.dptoVista = c.ctx.departamento;
    cargo.camareroVista = camarero;
    // A posting already delivered, or one of zero, counts as done: nothing is sent, cargoOk stays
    // true and the slot goes on to the checks below.
    const auto carga = [&]() -> std::optional<data::RespuestaGancho> {
        auto ya = entregado(cargo, i);
        if (!ya.ok())
            return data::falloGancho(ya);
        if (*ya || cargo.importe.isZero())
            return std::nullopt;
        const auto r = enviaAnotado(
            c, cargo, i, [&] { return hotel::CargaFront(db, cargo); }, hotel::CargaFrontEnCola());
        if (!r.ok())
            return data::falloGancho(r);
        cargoOk = r->ok();
        if (!cargoOk)
            return rehusaApunte(hotel::kTituloApunteFront, *r);
        return std::nullopt;
    };

    const QString modo = QString::number(p.forma);
    if (!prefactura) {
        // Asked again for each slot, because the diversion depends on the payment method, and
        // applied before that slot writes or posts anything.
        auto desvio = hotel::CompruebaDesvioPMS(dpto, p.forma);
        if (!desvio.ok())
            return data::falloGancho(desvio);
        // The check set the method's external-server flag with the diversion.
        AplicaDesvioPMS(
            *desvio, *desvio && terminal::RutasHotelEnCurso().desvioServer ? 1 : 0, rutas);
        if (almacen) {
            iva.clear();
            if (terminal::activo(terminal::Param.lFormatoImpHestrava) && !importeNeto.isZero())
                if (auto r = textoIva(true))
                    return r;
            resumen = escribeAlmacen(hotel::CargaFrontBCF, p.forma, modo);
            // Each slot writes its BCF record, but the BLI one goes only with the first, so a
            // ticket paid in three slots writes three of the former and one of the latter. In
            // pre-invoice mode both go with the first slot alone.
            if (i == 0)
                lineas = escribeAlmacen(hotel::CargaFrontBLI, p.forma, {});
            // Without its stock records nothing is posted.
            if (!resumen || !lineas)
                return rehusaApunte(hotel::kTituloApunteFront, falloAlmacen);
        }
    } else if (almacen && i == 0) {
        if (auto r = textoIva(false))
            return r;
        resumen = escribeAlmacen(hotel::CargaFrontBCF, p.forma, modo);
        lineas = escribeAlmacen(hotel::CargaFrontBLI, p.forma, {});
    }
    if (auto r = carga())
        return r;
    // Looks the charge up by room, department and document, also when it was delivered by an
    // earlier attempt and not sent now.
    if (cargoOk && terminal::activo(terminal::Param.lCompruebaCargosFront)) {
        auto hay = hotel::CompruebaCargoDBF(
            db, habitacion, QString::number(dpto), QString::number(documento));
        if (!hay.ok())
            return data::falloGancho(hay);
        cargoOk = *hay;
    }
    // Only a pre-invoice can arrive here with a failed stock record, since the other path returned
    // before posting. Its posting has been tried by now, and entregado is what lets a later close
    // recognise a delivered one.
    if (almacen && (!resumen || !lineas))
        return rehusaApunte(hotel::kTituloApunteFront, falloAlmacen);
    if (!cargoOk)
        return rehusaApunte(hotel::kTituloApunteFront,
            QStringLiteral("El Front Office no tiene el apunte de %1").arg(habitacion));
    // Posted here: the Z does not post it again.
    c.cargoAFront = true;
    return registra(i, &cargo, false);
}

std::optional<data::RespuestaGancho> ApuntesHandheld::invitacion(int i)
{
    const PagoHandheld &p = d.pagos[size_t(i)];
    habitacion = p.habitacion;
    huesped = p.nombre;
    // Unlike in pago, the stock records come before the test of whether the method posts, so an
    // invitation that posts nothing still writes them when it is the first slot.
    if (almacen && i == 0) {
        if (auto r = textoIva(false))
            return r;
        resumen = escribeAlmacen(hotel::CargaFrontBCF, p.forma, QString::number(p.forma));
        lineas = escribeAlmacen(hotel::CargaFrontBLI, p.forma, {});
    }
    // As at the terminal: a method that does not post, or a company's document, posts no
    // invitation either.
    auto noActu = data::NoActuFrontFormaPago(p.forma, dpto);
    if (!noActu.ok())
        return data::falloGancho(noActu);
    if (*noActu || c.esSociedad)
        return registra(i, nullptr, true);
    data::CargoFront cargo;
    cargo.dpto = dpto;
    cargo.turno = c.ctx.turno;
    cargo.documento = documento;
    cargo.habitacion = p.habitacion;
    cargo.nombre = p.nombre; // the invitation text as stored
    // The guest's name as entered, without the kind and "~" that the stored text has in front.
    cargo.invitado = pagos[size_t(i)][kNombre];
    cargo.comensales = pax;
    cargo.importe = apuntables[size_t(i)];
    cargo.comida = comidaPago;
    cargo.bebida = bebidaPago;
    cargo.otros = otrosPago;
    cargo.ivaIncluido = ivaInc;
    cargo.albaran = c.estado.nAlbaranActual;
    cargo.mesa = c.ctx.mesa;
    cargo.formaPago = p.forma;
    auto ya = entregado(cargo, i);
    if (!ya.ok())
        return data::falloGancho(ya);
    if (!*ya) {
        const auto r
            = enviaAnotado(c, cargo, i, [&] { return hotel::CargaInvitacionFront(db, cargo); });
        if (!r.ok())
            return data::falloGancho(r);
        if (!r->ok())
            return rehusaApunte(hotel::kTituloApunteInvitacion, *r);
    }
    c.cargoAFront = true;
    return registra(i, &cargo, true);
}

// The last step of each paid slot. A null charge means that nothing was posted; a zero charge is
// kept as a charge unless grouped lines explain the zero.
std::optional<data::RespuestaGancho> ApuntesHandheld::registra(
    int i, const data::CargoFront *cargo, bool invitacion)
{
    // Lines posted on their own left the slot nothing to post.
    if (cargo && cargo->importe.isZero() && !agrupadas.isZero())
        cargo = nullptr;
    if (const Status st = data::RegistraApunteCobro(db, claveCobro(), i, cargo, invitacion);
        !st.ok())
        return data::falloGancho(st);
    return std::nullopt;
}

platform::Result<bool> ApuntesHandheld::entregado(const data::CargoFront &cargo, int fila)
{
    // The staged lines tell whether the table has any delivered posting at all.
    if (c.lineas && !c.lineas->empty() && c.lineas->front().entregadosMesa == 0)
        return false;
    // A positive answer also makes the posting this close's own, so this is asked only when the
    // charge is complete and about to be sent. Without staged lines there is no count to go by,
    // and the question is put here directly.
    return hotel::AsumeApunteEntregado(db, cargo, c.ctx.mesa, fila);
}

std::optional<data::RespuestaGancho> ApuntesHandheld::textoIva(bool hastaDos)
{
    auto t = data::DevuelveIvaTexto(dpto);
    if (!t.ok())
        return data::falloGancho(t);
    iva = *t;
    // Completes a bare rate with decimals: "10" becomes "10.00" in both modes, "4" becomes "4.00"
    // only with hastaDos. Longer texts are left as they are.
    if (hastaDos ? iva.size() <= 2 : iva.size() == 2)
        iva += QStringLiteral(".00");
    return std::nullopt;
}

// Both stock files take the same record, built from the slot in hand, and the function passed in
// decides which one is written. The caller must have set habitacion, huesped, iva and the amounts
// for this slot, or those of the previous one would go out.
bool ApuntesHandheld::escribeAlmacen(
    ResultadoApunte (*escribe)(Db &, const RegistroAlmacen &), int forma, const QString &modo)
{
    RegistroAlmacen r;
    r.dpto = dpto;
    r.turno = c.ctx.turno;
    r.ticket = c.estado.nTiquetActual;
    r.habitacion = habitacion;
    r.nombre = huesped;
    r.comensales = pax;
    r.importe = importeNeto;
    r.importeIva = importeConIva;
    r.comida = comidaPago;
    r.bebida = bebidaPago;
    r.otros = otrosPago;
    r.camarero = camarero;
    r.formaPago = forma;
    r.textoIva = iva;
    r.albaran = c.estado.nAlbaranActual;
    r.modo = modo;
    r.mesa = c.ctx.mesa;
    return EscribeAlmacen(c, escribe, r, filaActual, falloAlmacen);
}

void avisa(const AvisoHandheld &aviso, const QString &mensaje, const QString &titulo)
{
    // When the caller gives a callback, the notice goes to it alone and the terminal shows none.
    if (aviso)
        aviso(mensaje, titulo);
    else
        terminal::avisoTerminal(mensaje, titulo, QStringLiteral("Falso"));
}

// Refused input: one error row naming the slot and the field, and the notice.
bool rechazaCobro(Db &db, const QString &campo, int pago, const AvisoHandheld &aviso)
{
    // Slots are counted from 1, and 0 stands for input that belongs to no slot, such as the
    // table's code. The false returned lets the caller refuse and leave in one statement.
    const QString texto = pago > 0
        ? QStringLiteral("Cobro del terminal rechazado: %1 no válido en el pago %2")
              .arg(campo)
              .arg(pago)
        : QStringLiteral("Cobro del terminal rechazado: %1 no válido").arg(campo);
    (void)data::registraErrorOperacion(db, QStringLiteral("COBRO TERMINAL"), texto, 0, 0);
    avisa(aviso, texto, QStringLiteral("Error de cobro"));
    return false;
}

bool rechazaBloqueo(Db &db, int camarero, int forma, const AvisoHandheld &aviso)
{
    const QString texto = QStringLiteral("Cobro del terminal rechazado: el camarero %1 no tiene "
                                         "derecho a cobrar con la forma de pago %2")
                              .arg(camarero)
                              .arg(forma);
    (void)data::registraErrorOperacion(db, QStringLiteral("COBRO TERMINAL"), texto, 0, 0);
    avisa(aviso, texto, QStringLiteral("Acceso Denegado"));
    return false;
}

// For lookups that fail before the close begins; the error row keeps the failure's own code.
// Failures inside CierraMesa do not come through here, because the close logs them itself and a
// second row would repeat them.
bool falloCobro(Db &db, const QString &mesa, const QString &error, const QString &codigo,
    const AvisoHandheld &aviso)
{
    (void)data::registraErrorOperacion(db, codigo, error, 0, 0);
    avisa(aviso, AvisoCierreFallido(mesa, error), QStringLiteral("Error en el cobro"));
    return false;
}

} // namespace

Result<QString> TurnoHandheld()
{
    // The published shift goes first; only without one is it worked out from the time windows and
    // the clock. With no windows defined the shift is empty, which is not an error.
    const QString turno = terminal::TurnoVentasPublicado().trimmed();
    if (!turno.isEmpty())
        return turno;
    auto ventanas = data::LeeVentanasCambioTurno();
    if (!ventanas.ok())
        return Result<QString>::failureOf(ventanas);
    return *ventanas ? data::TurnoDeHora(**ventanas, Clock::time()) : QString();
}

// Everything ahead of CierraMesa can refuse the charge without having touched the table. On false,
// total and comensales are as they came, though dto has been set to zero and the delivery-note
// flag cleared; on true the table is closed, whatever happens to the sending afterwards.
bool CierraMesaHandheld(int idDepartamento, int camarero, const QString &mesa, int &comensales,
    Importe &total, Importe &dto, const PagosHandheld &pagos, const data::Gancho &importes,
    const AvisoHandheld &aviso)
{
    // From the terminal's own routes: a charging window open on the screen keeps its diversion.
    const terminal::RutasHotelDelCierre rutas(terminal::RutasHotelDelTerminal());
    Db &db = terminal::ConexionBD();
    terminal::lEsAlbaran = false;
    dto = Importe();
    // The status bar shows the amount as received, while total is replaced by the close's figure
    // before that text is built.
    const Importe totalRecibido = total;

    if (mesa.trimmed().isEmpty())
        return rechazaCobro(db, QStringLiteral("código de mesa"), 0, aviso);
    // The department and its payment methods are read once, for the slots and the close alike.
    data::lectura::LecturasRepetidas lecturas(data::lectura::kTablasAjustes);
    lecturas.precargaDepartamento(idDepartamento);
    // Answered from the department just read, when it has a row.
    auto existe = data::lectura::existe(
        QStringLiteral("SELECT IdDepartamento FROM Departamentos WHERE IdDepartamento = ? LIMIT 1"),
        { idDepartamento });
    if (!existe.ok())
        return falloCobro(db, mesa, existe.error(), existe.code(), aviso);
    if (!*existe)
        return rechazaCobro(db, QStringLiteral("departamento"), 0, aviso);
    auto iva = data::DevuelveIva(idDepartamento, false);
    if (!iva.ok())
        return falloCobro(db, mesa, iva.error(), iva.code(), aviso);
    // A divided table's part: the base the split gave it.
    auto parte = data::LeeParteGuardada(db,
        QStringLiteral("FROM TiraAbierta WHERE Departamento = ? AND Mesa = ?"),
        { idDepartamento, mesa });
    if (!parte.ok())
        return falloCobro(db, mesa, parte.error(), parte.code(), aviso);
    auto datos = LeePagosHandheld(idDepartamento, pagos, *iva, *parte);
    if (!datos.ok())
        return falloCobro(db, mesa, datos.error(), datos.code(), aviso);
    if (datos->rechazo)
        return rechazaCobro(db, datos->rechazo->campo, datos->rechazo->pago, aviso);
    // The waiter's payment lock holds here as at the terminal's payment keys.
    for (int i = 0; i < 5; ++i) {
        const PagoHandheld &p = datos->pagos[size_t(i)];
        // Slots without an amount are not tested, so a locked method left in an unused slot does
        // not stop the charge.
        if (!p.importe.isZero() && data::FormaPagoBloqueada(idDepartamento, camarero, p.forma))
            return rechazaBloqueo(db, camarero, p.forma, aviso);
    }

    const bool preFactura = terminal::activo(terminal::Param.PreFactura);
    auto turno = TurnoHandheld();
    if (!turno.ok())
        return falloCobro(db, mesa, turno.error(), turno.code(), aviso);
    data::EntradaCierre e;
    e.ctx.departamento = idDepartamento;
    e.ctx.mesa = mesa;
    e.ctx.camarero = camarero;
    e.ctx.comensales = comensales;
    e.ctx.turno = *turno;
    e.ctx.totalVenta = total;
    e.desglose.total = total;
    // The company rule reads the slots as payment rows.
    for (int i = 0; i < 5; ++i) {
        const PagoHandheld &p = datos->pagos[size_t(i)];
        e.desglose.filas[size_t(i)].codigo = QString::number(p.forma);
        e.desglose.filas[size_t(i)].importe = p.conIva;
    }
    // With pre-invoices a room charge in the first four slots makes a delivery note.
    e.esAlbaran = preFactura && datos->habitacionEnPagos;
    e.idKuz = data::idKuzLinea();
    e.columnasPago = ColumnasPagoHandheld(*datos, *turno, comensales);
    e.lista = data::ListaCopia::Terminal;
    e.ganchos.importes = importes;
    // Working copies for the hook to change. They reach the caller's variables only after the
    // commit, so a refused or failed close leaves those untouched.
    Importe totalCierre = total;
    int comensalesCierre = comensales;
    // Borrows local variables by reference, which holds because the close has finished before this
    // function returns. It applies the tax to totalCierre in place, so it counts on running once
    // per close.
    e.ganchos.apuntesFront = [&](data::CierreEnCurso &c) {
        return ApuntesHandheld(c, *datos, pagos, camarero, totalCierre, comensalesCierre).ejecuta();
    };

    // The fiscal steps of the window's close: signed inside the close, so that its chain link is
    // taken with its number, and registered with Verifactu inside it; both sent after the commit.
    fiscal::ticketbai::PasoTicketBAI tbai;
    fiscal::ticketbai::ConectaTicketBAIHandheld(e.ganchos, tbai);
    // Shared between the hook, which fills it inside the close, and the sending after the commit.
    auto verifactu = std::make_shared<fiscal::verifactu::DatosEnvioVerifactu>();
    e.ganchos.verifactu = fiscal::verifactu::GanchoVerifactu(verifactu);

    const data::ResultadoCierre r = CierraMesa(db, e);
    switch (r.tipo) {
    // A table without lines ends quietly, with no notice and no error row from here.
    case data::ResultadoCierre::SinLineas:
        return false;
    case data::ResultadoCierre::Rehusado:
    case data::ResultadoCierre::Cancelado:
        // A refusal may bring two notices; the preliminary one is shown first.
        if (!r.aviso.previoMensaje.isEmpty())
            avisa(aviso, r.aviso.previoMensaje, r.aviso.previoTitulo);
        if (!r.aviso.mensaje.isEmpty())
            avisa(aviso, r.aviso.mensaje, r.aviso.titulo);
        return false;
    case data::ResultadoCierre::Fallido:
        // Rolled back and already logged by the close.
        fiscal::verifactu::AnotaCierreFallido(r.error);
        avisa(aviso,
            AvisoCierreFallido(mesa, r.error)
                + (r.aviso.mensaje.isEmpty() ? QString() : QLatin1Char('\n') + r.aviso.mensaje),
            QStringLiteral("Error en el cobro"));
        return false;
    case data::ResultadoCierre::Cerrado:
        break;
    }

    // Committed: from here on nothing reopens the document, and the result is True.
    fiscal::ticketbai::EnviaTrasCierre(db, tbai);
    // Nothing is sent unless the hook prepared it. Trouble in the sending comes back as notices
    // and does not change the result.
    if (verifactu->preparado) {
        fiscal::verifactu::EnviaCierreVerifactu(db, *verifactu);
        for (const fiscal::verifactu::AvisoVerifactu &a : verifactu->avisos)
            avisa(aviso, a.mensaje, a.titulo);
    }
    // The status text below and ImprimeCobroHandheld read the document's numbers from these
    // globals, so they are set before either.
    terminal::nTiquetActual = r.estado.nTiquetActual;
    terminal::nAlbaranActual = r.estado.nAlbaranActual;
    terminal::nAlbaran = r.estado.nAlbaran;
    // Three rules in rising order of weight: a room charge or the close's own flag, then the
    // company setting, then pre-invoice mode. Each later one replaces the earlier, so their order
    // decides the result.
    terminal::lEsAlbaran = datos->habitacionEnPagos || r.estado.lEsAlbaran;
    if (terminal::activo(terminal::Param.lActivadoSociedad))
        terminal::lEsAlbaran = r.esSociedad;
    // In pre-invoice mode the flag is the kind of this document, which its print follows; the
    // next table decides its own.
    if (preFactura)
        terminal::lEsAlbaran = r.estado.lEsAlbaran;
    total = totalCierre;
    comensales = comensalesCierre;
    if (terminal::activo(terminal::Param.lVerUltCobro) && terminal::enlacesTerminal().ultimoCobro) {
        // The status bar is the screen's: a charge on a worker tells it and goes on.
        const auto muestra = terminal::enlacesTerminal().ultimoCobro;
        // The text is made now and copied into the queued call, because by the time the window
        // thread shows it another charge may have changed the ticket number.
        const QString texto = TextoUltimoCobro(terminal::nTiquetActual, totalRecibido);
        if (terminal::hiloDeVentanas())
            muestra(texto);
        else
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [muestra, texto] { muestra(texto); },
                Qt::QueuedConnection);
    }
    // Only a completed charge clears the divided-bill flag; each earlier exit leaves it as it was.
    terminal::lCuentaDividida = false;
    return true;
}

// Depends on a CierraMesaHandheld that returned true, as it takes the document's numbers from the
// globals and prints from the staged copy. Failures of the ticket and of the offer voucher are
// gathered and told in one notice at the end; none of them undoes the charge.
void ImprimeCobroHandheld(
    int idDepartamento, int camarero, const QString &mesa, const AvisoHandheld &aviso)
{
    Db &db = terminal::ConexionBD();

    charging::ContextoImpresion p;
    p.nDpto = idDepartamento;
    p.numTicket = terminal::nTiquetActual;
    p.numAlbaran = terminal::nAlbaranActual;
    p.mesa = mesa;
    p.camarero = camarero;
    p.dptoVentas = idDepartamento;
    QStringList fallos = charging::ImprimeTicket(p);
    // The number shown to the user and printed on the voucher: the delivery note's if there is
    // one, else the ticket's.
    const int numero
        = terminal::nAlbaranActual != 0 ? terminal::nAlbaranActual : terminal::nTiquetActual;
    auto oferta = data::OfertaActivaDpto(idDepartamento);
    if (!oferta.ok())
        charging::AnotaFalloImpresion(fallos, QStringLiteral("Bono de oferta"), oferta.error(),
            terminal::nTiquetActual, terminal::nAlbaranActual);
    else if (*oferta != -1)
        if (const Status st = charging::ImprimeBonoOferta(numero, idDepartamento, *oferta);
            !st.ok())
            charging::AnotaFalloImpresion(fallos, QStringLiteral("Bono de oferta"), st.error(),
                terminal::nTiquetActual, terminal::nAlbaranActual);
    // The staged copy served the print; it goes now.
    if (const Status st = data::vaciaStaging(db); !st.ok())
        qWarning("No se pudo vaciar la copia del cobro: %s", qPrintable(st.error()));
    if (!fallos.isEmpty())
        avisa(aviso,
            QStringLiteral("La mesa está cobrada y el documento %1 cerrado, pero no se "
                           "ha podido imprimir:\n")
                    .arg(numero)
                + fallos.join(QLatin1Char('\n')),
            QStringLiteral("Impresión del tique"));
}

// True means charged, not printed: the outcome of the printing reaches the user as a notice and
// does not change the result. After a failed close nothing is printed, since the globals would not
// hold this table's document.
bool CierraMesaCobro(int idDepartamento, int camarero, const QString &mesa, int &comensales,
    Importe &total, Importe &dto, const PagosHandheld &pagos, const data::Gancho &importes,
    const AvisoHandheld &aviso)
{
    if (!CierraMesaHandheld(
            idDepartamento, camarero, mesa, comensales, total, dto, pagos, importes, aviso))
        return false;
    ImprimeCobroHandheld(idDepartamento, camarero, mesa, aviso);
    return true;
}

} // namespace kuz::charging
