/*
 * Builds and sends the service bill of one table. An attempt loads the printer profile, checks the
 * printer and the tax factor, takes the number, and then runs five sections that append to the
 * same text job, `p.trabajo`, before EnviaServicio writes and sends it. The sections talk to each
 * other through the fields of `p`: the lines build the running totals, the totals section reduces
 * them, and the payment and closing sections read the result. That makes their order fixed. A step
 * that fails returns its status at once, and ImprimePreticketServicio runs the attempts through
 * the shared retry and reports the final failure.
 */
#include "printing/bill/PreticketServicio.h"

#include "common/Secuencias.h"
#include "common/Texto.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Personal.h"
#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "platform/core/Clock.h"
#include "printing/CabeceraTicket.h"
#include "printing/ComprobacionImpresora.h"
#include "printing/EnvioImpresora.h"
#include "printing/FicheroPie.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/ComunPreticket.h"
#include "printing/bill/ImprimePreticket.h"
#include "printing/bill/PiezasPie.h"
#include "printing/bill/PreticketServicioTexto.h"
#include "printing/bill/SeccionCabecera.h"
#include "printing/bill/SeccionLineas.h"
#include "printing/bill/SeccionPie.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QFile>
#include <QSqlRecord>

namespace kuz::printing::bill {

using namespace servicio;

namespace {

// Picks one of five layouts. A close is tested first, so the plain delivery note and the lImpH5000
// line are reached only from an open table. The waiter's name is looked up just when the switch
// asks for it, and a failed lookup fails the bill instead of printing the code.
Status lineaDocumento(PreticketServicio &p)
{
    TrabajoTexto &j = p.trabajo;
    const bool conNombre = terminal::activo(terminal::Param.lImprimeNomCamareroTicket);
    const bool preFactura = terminal::activo(terminal::Param.PreFactura);
    const bool albaran = preFactura && terminal::lEsAlbaran;
    QString nombre;
    if (conNombre) {
        auto n = data::NombreCamarero(p.nCodCamarero, p.venta.codDpto);
        if (!n.ok())
            return Status::failureOf(n);
        nombre = *n;
    }
    const QByteArray tiquet = R(p.nNumeroTiquet, 9);
    if (p.staging && albaran) {
        // A delivery note inside a close carries its number alone, without waiter or covers.
        j.linea(traducido("Albaran   : ") + R(p.nAlbaran, 9));
    } else if (p.staging) {
        j.linea(traducido("Factura   : ") + tiquet + "    " + traducido("Camarero: ")
            + (conNombre ? R(nombre, 4) : R(p.nCodCamarero, 4)) + traducido("  Pax: ")
            + R(p.comensales, 4));
    } else if (albaran) {
        j.linea(traducido("Albaran   : ") + R(p.nAlbaran, 9) + "    Pax  : " + R(p.comensales, 4));
    } else if (terminal::activo(terminal::Param.lImpH5000)) {
        // Waiter and covers are left out here because lineaMesa writes them on a line of their own
        // under the same switch.
        j.linea(blancos(5) + traducido("Tiquet    : ") + tiquet);
    } else {
        j.linea(traducido("Tiquet    : ") + tiquet + "  " + "Camarero: "
            + (conNombre ? R(nombre, 3) : R(p.nCodCamarero, 3)) + "  Pax: " + R(p.comensales, 4));
    }
    return {};
}

// Takes the clock once, so the date and the time on the line belong to the same instant even
// around midnight.
Status lineaMesa(PreticketServicio &p, const Tamanos &t)
{
    TrabajoTexto &j = p.trabajo;
    const QDateTime ahora = platform::Clock::now();
    const QByteArray fecha
        = TrabajoTexto::textoCargado(ahora.date().toString(QStringLiteral("dd-MM-yyyy"))
            + QStringLiteral(" / ") + ahora.time().toString(QStringLiteral("hh:mm")));
    if (terminal::activo(terminal::Param.lImpH5000)) {
        j.linea(blancos(5) + "Mesa      : " + R(p.cCodMesa, 4) + blancos(9) + fecha);
        j.linea(blancos(5) + "Camarero  : " + R(p.nCodCamarero, 4) + blancos(7)
            + "Pax  : " + R(p.comensales, 4));
    } else if (terminal::activo(terminal::Param.lAmpliaMesa)) {
        // The large size covers just the table code and its gap. The normal sequence comes before
        // the date so that the date keeps its usual width.
        j.linea(traducido("Mesa      : ") + t.grande + R(p.cCodMesa, 4) + blancos(9) + t.normal
            + fecha + t.normal);
    } else {
        j.linea(traducido("Mesa      : ") + R(p.cCodMesa, 4) + blancos(9) + fecha);
    }
    return {};
}

// The department's header file under the header block, when the department prints it and a
// file is set; one set that cannot be read fails the bill.
Status ficheroCabecera(PreticketServicio &p, const Tamanos &t)
{
    auto marca = data::DptoImprimeCabeceraTicket(p.venta.codDpto);
    if (!marca.ok())
        return Status::failureOf(marca);
    if (!*marca)
        return {};
    // A path of "0" means no file, the same as a blank one.
    const QString ruta = terminal::Param.lRutaFicheroCabecera.trimmed();
    if (ruta.isEmpty() || ruta == u"0")
        return {};
    const auto lineas = LeeFicheroPie(ruta);
    if (!lineas)
        return Status::failure(
            QStringLiteral("No se puede leer el fichero de cabecera «%1»").arg(ruta));
    // Each line starts with the normal size sequence, so a size left on by an earlier line does
    // not carry over into the file's text.
    for (const QByteArray &l : *lineas)
        p.trabajo.linea(t.normal + l);
    return {};
}

// quantity Dq, description, price D6, amount D7.
QByteArray estandar(const TrabajoTexto &j, const QString &uds, int q, const QString &desc,
    const QString &precio, const QString &importe)
{
    // The fixed columns add up to 20 with a quantity of 3 (3+1+2+6+1+7) and to 21 with a quantity
    // of 4. The description goes in at the length it has, so its width has to be settled by
    // whoever passes it.
    return j.oem(
        r(uds, q) + u' ' + desc + QStringLiteral("  ") + r(precio, 6) + u' ' + r(importe, 7));
}

// The rows of the split bill this table is a part of, and the short rule under them; they
// count in no total.
Status lineasEscote(PreticketServicio &p)
{
    TrabajoTexto &j = p.trabajo;
    auto filas = EscribeFilasEscote(p, [&](const FilaEscote &f) {
        const double u = f.unidades;
        j.linea(estandar(j, UnidadesConDecimales(u) ? F(u, "0.00") : F(u, "#0"), 3, f.descripcion,
            F(f.precio, "0.00"), F(f.importe, "0.00")));
        return true;
    });
    if (!filas.ok())
        return Status::failureOf(filas);
    // The rule is written even when no split row came back.
    j.linea(blancos(10) + raya(20));
    return {};
}

// The table's total as the screen shows it: the charge's while a close prints.
Importe totalEnPantalla(const PreticketServicio &p)
{
    return p.staging ? p.cobro.total : p.venta.total;
}

} // namespace

// Writes the top of the bill in print order. The size sequences are fetched before anything is
// written, since the header file and the table line need them.
Status EscribeCabeceraServicio(PreticketServicio &p)
{
    TrabajoTexto &j = p.trabajo;
    auto t = tamanos();
    if (!t.ok())
        return Status::failureOf(t);
    // Printer set-up codes have to precede all text, or the first lines would print under the
    // previous job's settings.
    if (!Perfil.cImpInicializar.trimmed().isEmpty())
        j.linea(TrabajoTexto::ansi(Perfil.cImpInicializar.trimmed()));
    if (terminal::activo(terminal::Param.lImprimeLogo)) {
        // The decoder gets a local copy, so the loaded profile keeps its own text for the next
        // bill.
        QString logo = Perfil.cImpLogo;
        auto bytes = common::DecodificaSecuencia(logo);
        if (!bytes.ok())
            return Status::failureOf(bytes);
        j.linea(*bytes);
    }
    PeticionCabecera cabecera;
    cabecera.departamento = p.venta.codDpto;
    cabecera.lImprimeNif = p.lImprimeNif;
    cabecera.lRollo = p.lRollo;
    if (const Status st = EscribeCabecera(j, cabecera); !st.ok())
        return st;
    if (const Status st = ficheroCabecera(p, *t); !st.ok())
        return st;
    if (const Status st = lineaDocumento(p); !st.ok())
        return st;
    if (const Status st = lineaMesa(p, *t); !st.ok())
        return st;
    EscribeHuespedPreticket(p);

    j.linea(raya());
    if (terminal::activo(terminal::Param.lImpH5000))
        j.linea(blancos(5) + j.oem(QStringLiteral("Uni  Descripción           ")) + blancos(10)
            + "P/U    Eur.");
    else
        j.linea(j.oem(QStringLiteral("Uni  Descripción                ")) + blancos(10)
            + "P/U    Eur.");
    j.linea(raya());
    return {};
}

// Walks the grouped lines once and does three things for each: settles the value it counts at,
// adds it to the total without tax, and prints it. A line left unprinted by the rules below still
// counts in both totals.
Status EscribeLineasServicio(PreticketServicio &p)
{
    TrabajoTexto &j = p.trabajo;
    // Both totals start from zero here because a second attempt runs on the same `p` and would
    // otherwise add to the first one's sums.
    p.nTotalSinIva = Importe();
    p.nTotalLineas = Importe();
    if (p.escote)
        if (const Status st = lineasEscote(p); !st.ok())
            return st;

    const QString &moneda = terminal::cMonedaDpto;
    // Above 1 the factor means prices with tax inside (1.10 for 10 %). Below 1 it is a rate added
    // on top later, and the prices are already net.
    const double f = p.nFactorIva;
    const bool inviCoste = terminal::activo(terminal::Param.lInviCoste);
    const bool sinIvaInvitacion = terminal::activo(terminal::Param.lInvitacionSinIva);
    const bool h5000 = terminal::activo(terminal::Param.lImpH5000);
    const bool botonInvi = terminal::activo(terminal::Param.lBotonInvi);
    const bool noPrecio0 = terminal::Param.lNoImprimirPrecio0 == u"1";
    const bool todoIncluido = terminal::Param.lTIncluido == u"1";
    const bool varias = p.lineas.agrupadas.size() > 1;
    // When the whole table comes to zero, lines with no units are printed too, so that the bill is
    // not left without rows.
    const bool pantallaCero = totalEnPantalla(p).isZero();
    const int fp0 = p.primera().value(QStringLiteral("Fp0")).toInt();
    p.invitacionCoste = false;
    // The lookup is made just when the switch is on. Otherwise the flag stays false and the lines
    // count at their price.
    if (inviCoste) {
        auto tipo = data::TipoFormaPago(fp0, p.venta.codDpto);
        if (!tipo.ok())
            return Status::failureOf(tipo);
        p.invitacionCoste = *tipo == data::Invitacion;
    }

    LecturaLineasCuenta lectura;
    lectura.tipoPago = p.invitacionCoste ? int(data::Invitacion) : 0;
    // A line without a price does not come from order entry; under lTIncluido it counts 0.
    lectura.conSinPrecio = todoIncluido;
    int tipoPago = 0;
    const Status recorridas = RecorreLineasCuenta(
        p, lectura, tipoPago, [&](const LineaCuenta &c) -> Status {
            const LineaAgrupada &l = *c.agrupada;
            const QString &desc = c.descripcion;
            const double u = l.sumaUnidades;
            const Importe P = l.importe;
            const bool aCoste = c.aCoste;
            Importe K;
            bool costeCero = false;
            bool libre = false;
            if (aCoste) {
                const Importe coste = c.coste;
                // The answer matters only for a zero cost, in the fallback below.
                auto esLibre = data::EsPrecioLibre(l.categoria, l.codigo);
                if (!esLibre.ok())
                    return Status::failureOf(esLibre);
                K = coste;
                libre = *esLibre;
                costeCero = K.isZero();
                // A zero cost falls back to the price when tax is added on top, or, in euros with
                // tax included, for a free-price product unless invitations go without tax. With
                // cost 0, price 3.00 and factor 1.10, a free-price product counts 3.00 and another
                // one 0.00.
                if (costeCero && (f <= 1 || (moneda == u"EUR" && !sinIvaInvitacion && libre)))
                    K = P;
            }

            // The lines without tax.
            if (f > 1) {
                // A price has the tax taken out: 2 units at 11.00 with factor 1.10 add 22.00 /
                // 1.10 = 20.00. In euros a cost is not divided, as it is taken as net already.
                if (moneda == u"PTA")
                    p.nTotalSinIva += P.multiplica(u).divide(f);
                else if (moneda == u"EUR")
                    p.nTotalSinIva += aCoste ? K.multiplica(u, 2) : P.multiplica(u).divide(f, 2);
            } else if (aCoste && costeCero) {
                // The factor is at most 1 here, so the zero cost has already been replaced by the
                // price.
                p.nTotalSinIva += K.multiplica(u);
            } else {
                p.nTotalSinIva += (aCoste ? K : P).multiplica(u, 2);
            }

            // The printed line.
            const QString invitacion = QStringLiteral("INVITACION");
            // The word takes 14 columns, the same as price, blank and amount together (6+1+7), so
            // the line ends where the others do.
            const auto lineaInvitacion = [&] {
                j.linea(j.oem(
                    r(F(u, "#0"), 4) + u' ' + desc + QStringLiteral("  ") + r(invitacion, 14)));
            };
            if (moneda == u"PTA") {
                j.linea(
                    estandar(j, F(u, "#0"), 3, desc, F(P, "#,##0"), F(P.multiplica(u), "#,##0")));
            } else if (moneda == u"EUR" && !UnidadesConDecimales(u)) {
                const QString uds = F(u, "#0");
                if (h5000) {
                    // The description is cut to 25 characters for this narrower layout.
                    j.linea(j.oem(r(uds, 4) + u' ' + desc.left(25) + QStringLiteral("  ")
                        + r(F(P, "0.00"), 6) + u' ' + r(F(P.multiplica(u), "0.00"), 7)));
                } else if (aCoste) {
                    j.linea(estandar(j, uds, 4, desc, F(K, "0.00"), F(K.multiplica(u), "0.00")));
                } else if (!varias) {
                    // With a single grouped line, zero units are shown only if the table's total
                    // is zero as well.
                    if (u != 0 || pantallaCero)
                        j.linea(
                            estandar(j, uds, 4, desc, F(P, "0.00"), F(P.multiplica(u), "0.00")));
                } else if (u != 0) {
                    const auto normal = [&] {
                        j.linea(estandar(j, uds, 4, desc, F(P, "#,0"), F(P.multiplica(u), "#,0")));
                    };
                    // Only the printed amounts give way to the word; the totals are still built
                    // from the line's price.
                    if (l.tipoCargo == u"I" && botonInvi) {
                        lineaInvitacion();
                    } else if (!P.isZero() || !noPrecio0) {
                        normal();
                    } else {
                        // Reached just for a zero price with lNoImprimirPrecio0 on, so other lines
                        // cost no extra query. A product not marked as hidden is printed with its
                        // 0.
                        auto noImprimir = data::ProductoNoImprimir(l.categoria, l.codigo);
                        if (!noImprimir.ok())
                            return Status::failureOf(noImprimir);
                        if (!*noImprimir)
                            normal();
                    }
                } else if (pantallaCero) {
                    j.linea(estandar(j, uds, 4, desc, F(P, "#,0"), F(P.multiplica(u), "#,0")));
                }
            } else if (moneda == u"EUR") {
                const Importe precio = aCoste ? K : P;
                j.linea(estandar(
                    j, F(u, "0.00"), 3, desc, F(precio, "#,0"), F(precio.multiplica(u), "#,0")));
            }

            // Rounds after each line, not once at the end, so the sum stays in whole cents: 10.00
            // plus 0.25 units at 1.25 gives 10.3125 and is kept as 10.31.
            p.nTotalLineas = (p.nTotalLineas + (aCoste ? K : P).multiplica(u)).redondea(2);
            return {};
        });
    if (!recorridas.ok())
        return recorridas;
    j.linea(raya());
    return {};
}

namespace {

// A bill whose attempt failed starts again from the offer; its notice names it.
Status intento(PreticketServicio &p)
{
    // The profile: a missing row was told by the loader and the bill goes on with the one
    // loaded.
    (void)CargaImpresora(p.nDpto, p.cImpresoraPreticket);
    if (p.cImpresoraPreticket.trimmed().isEmpty())
        return Status::failure(QStringLiteral("El departamento %1 no tiene impresora de tiquets")
                                   .arg(p.venta.codDpto));
    // The separator is required because the text before it becomes the device name: "cocina;2"
    // gives "cocina".
    if (!p.cImpresoraPreticket.contains(u';'))
        return Status::failure(
            QStringLiteral("La impresora «%1» no tiene la forma «dispositivo;puerto»")
                .arg(p.cImpresoraPreticket));
    p.cDispositivoPreticket = p.cImpresoraPreticket.section(u';', 0, 0);
    const auto iva = data::DevuelveIva(p.venta.codDpto, false);
    if (!iva.ok())
        return Status::failureOf(iva);
    p.nFactorIva = *iva;
    // A new job drops whatever a failed attempt had written. The guest fields are cleared with it,
    // since the payment section may fill the name and the closing section chooses signature boxes
    // and thanks by them.
    p.trabajo = TrabajoTexto(CodigoPaginaCargada());
    p.cNombreHuesped.clear();
    p.cIdiomaHuesped.clear();

    // The rows are looked up with `p.nDpto`, while the counter further down belongs to
    // `p.venta.codDpto`.
    OrigenPreticket origen;
    origen.departamento = p.nDpto;
    origen.mesa = p.cCodMesa;
    origen.staging = p.staging;
    const bool preFactura = terminal::activo(terminal::Param.PreFactura);
    Numeracion num;
    num.contadorDpto = p.venta.codDpto;
    num.camarero = p.nCodCamarero;
    num.albaran = preFactura && terminal::lEsAlbaran;
    // A delivery note outside a close keeps the number it has, or none.
    num.sinAlbaran = num.albaran && !p.staging;
    num.comensalesCero = p.staging && p.venta.total.isZero();
    // The printer and tax checks stand before this call so that a bill that cannot be printed for
    // those reasons takes no number.
    const auto numero = NumeraPreticket(terminal::ConexionBD(), origen, num, p.lineas);
    if (!numero.ok())
        return Status::failureOf(numero);
    // An empty table ends as a success here, before the terminal's current numbers are touched.
    if (p.lineas.filas.empty())
        return {};
    p.albaran = numero->esAlbaran;
    p.nNumeroTiquet = numero->tiquet;
    p.nAlbaran = numero->albaran;
    // A delivery note moves just the terminal's note number. A bill moves the ticket number and,
    // under PreFactura, clears the note number so that an old one is not taken for current.
    if (p.albaran) {
        terminal::nAlbaran = numero->albaran;
    } else {
        terminal::nTiquetActual = numero->tiquet;
        if (preFactura)
            terminal::nAlbaran = 0;
    }
    if (const Status st = LeePrimeraFila(p); !st.ok())
        return st;

    // Each section relies on fields left by those before it, so the list must keep this order. The
    // first failure returns before the send, and no half-written bill reaches the printer.
    for (const auto &seccion : { EscribeCabeceraServicio, EscribeLineasServicio,
             EscribeTotalesServicio, EscribePagosServicio, EscribeCierreServicio }) {
        if (const Status st = seccion(p); !st.ok())
            return st;
    }
    return EnviaServicio(p);
}

} // namespace

// The copies are looked up before the file is written, so a failed lookup leaves no new file
// behind.
Status EnviaServicio(PreticketServicio &p)
{
    auto copias
        = data::CopiasFormaPago(p.primera().value(QStringLiteral("Fp0")).toInt(), p.venta.codDpto);
    if (!copias.ok())
        return Status::failureOf(copias);
    auto escrito = p.trabajo.escribe();
    if (!escrito.ok())
        return Status::failureOf(escrito);
    const QString ruta = *escrito;
    // Needs the foot logo flag set by EscribeCierreServicio, and runs even when the bill is not
    // going to be sent.
    EntregaProgramasPreticket(p.trabajo.bytes(), p.logoPieImagen);
    p.nCopiasTicket = CopiasCuenta(
        *copias, Perfil.nImpCopias, terminal::activo(terminal::Param.lImpCopiaDto) && p.dto > 0);
    if (p.venta.noImpresion)
        return {}; // written, not sent: the file stays
    // The outcome of the send does not enter the returned status, so a refused print does not make
    // the whole attempt run again.
    ReintentaImpresion(
        [&] {
            // A profile with no page length (below 1) sends the file as it is; with one, the file
            // goes out in pages.
            return Perfil.nImpLineas < 1
                ? EnviaFicheroImpresora(
                    p.cDispositivoPreticket, QStringLiteral("Orbanza"), ruta, p.nCopiasTicket)
                : EnviaFicheroPaginado(p.cDispositivoPreticket, ruta, p.nCopiasTicket);
        },
        QStringLiteral("Error de impresión"));
    return {};
}

Status ImprimePreticketServicio(PreticketServicio &p)
{
    // The global is read once, so a retry and every section work from the same source of rows.
    p.staging = terminal::lLeeDeTemporal;
    const Status st = ImprimeConReintento(
        p,
        [](const Preticket &b) {
            return ImpresoraPreticket(b.venta.codDpto, b.cobro.segundaImpresora, false);
        },
        [&p] { return intento(p); });
    // The request for the tax id is dropped only after success. After a failure it stays set for
    // the next print.
    if (!st.ok())
        AvisaCuentaNoImpresa(p, st);
    else
        p.lImprimeNif = false;
    return st;
}

} // namespace kuz::printing::bill
