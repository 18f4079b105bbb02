/*
 * Draws a table's bill as a page on a laser printer: header, order lines, discounts and tax,
 * payments and closing lines. CorreCuentaLaser chooses the printer and handles failures around the
 * run; corrida does the run itself, numbering the bill, marking it pending, opening the page and
 * handing five drawing functions to DibujaBloquesCuenta. Those functions share one Estado, which
 * carries sums from the lines to the totals and from the totals to the payments, so their order
 * matters. A failed lookup or drawing step ends the run and travels back as a Status.
 */
#include "printing/bill/PreticketLaser.h"

#include "common/Traduce.h"
#include "data/lookups/BloquesCliente.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Personal.h"
#include "data/lookups/Productos.h"
#include "data/tira/Operaciones.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "platform/core/Codepage.h"
#include "platform/core/Paths.h"
#include "platform/printing/RawPrinter.h"
#include "printing/CabeceraTicket.h"
#include "printing/FicheroPie.h"
#include "printing/ImpresorasDpto.h"
#include "printing/PerfilImpresora.h"
#include "printing/TrabajoTexto.h"
#include "printing/bill/CalculosPago.h"
#include "printing/bill/CalculosPreticket.h"
#include "printing/bill/ImprimePreticket.h"
#include "printing/bill/PagosCuenta.h"
#include "printing/bill/PagosPagina.h"
#include "printing/bill/PiezasPie.h"
#include "printing/bill/PreticketComprimido.h"
#include "printing/bill/PreticketNuevoPiezas.h"
#include "printing/bill/SeccionLineas.h"
#include "printing/bill/SeccionPagos.h"
#include "printing/page/ImagenPagina.h"
#include "printing/page/ImpresionPagina.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QStringDecoder>

#include <cmath>
#include <numeric>

namespace kuz::printing::bill {

using platform::Importe;
using platform::Result;
using platform::Status;

namespace {

// Column x of the header rows: the document row, the table row and the column heads.
constexpr double kXTiquet = 0, kXCamarero = 3.8, kXComensales = 6.8;
constexpr double kXMesa = 0, kXFecha = 4.8;
// The x positions of the four fields of a bill line, used both for the column heads and for the
// rows under them.
struct Columnas
{
    double uni, desc, precio, importe;
};
// Heads, and where the two line forms put units, description, price and amount: the one-group
// form left-aligned at the heads, the several-group form right-aligned at the column ends.
constexpr Columnas kCabezas { 0, 1, 7.3, 8.5 };
// The narrow set pulls price and amount to the left, here from 7.3 and 8.5 to 6.3 and 7.5. The
// heads and both line forms have a narrow set each, so moving one alone leaves the figures out of
// step with their heads.
constexpr Columnas kCabezasEstrecho { 0, 1, 6.3, 7.5 };
constexpr Columnas kCabezasPelmok { 0, 1, 7.5, 9 };
constexpr Columnas kUnaLinea { 0, 1, 7.0, 8.5 };
constexpr Columnas kUnaLineaEstrecho { 0, 1, 6.3, 7.5 };
constexpr Columnas kFinColumna { 0, 1, 8.0, 9.5 };
constexpr Columnas kFinColumnaEstrecho { 0, 1, 7.3, 8.5 };
// The enlarged amount's size.
constexpr double kTamanoGrande = 15;

bool estrecho()
{
    return terminal::Param.lTiquetLaserEstrecho != 0;
}

QString tr(const char *utf8)
{
    return nuevo::TrTexto(utf8);
}

// Everything one run knows about the bill. It is built as an aggregate from the call alone, so
// `ll` has to stay the first member. The payment and closing functions receive the whole object,
// so a field that looks idle in the blocks here may still matter to them.
struct Estado
{
    LlamadaPreticketLaser &ll;
    // Null until corrida has opened the sheet; the drawing functions dereference it without a
    // test.
    DispositivoPagina *d = nullptr;
    HojaCuenta hoja {};
    // Filled while the bill is numbered: `filas` holds the rows read, `agrupadas` the groups that
    // are priced and drawn.
    LineasPreticket lineas {};
    NumeroPreticket numero {};
    // Two meanings by size. From 1 up it is a multiplier and prices hold the tax (1.10 for 10%);
    // below 1 it is a rate to add to prices without tax (0.10 for 10%). totales picks the form by
    // this test.
    double factor = 0;
    Importe dtoClub {};
    // A percentage, not a fraction: 10 takes a tenth off. Zero leaves out the discount rows.
    double dto = 0;
    int comensales = 0;
    QString idiomaHuesped {};
    QString nombreHuesped {};
    Importe totalBruto {}; // the lines as priced
    Importe totalNeto {}; // the lines net of tax, each rounded
    // Written at the end of totales, so it is zero for any block that runs earlier.
    Importe totalPagar {};
    Importe totalPagos {};
    Importe importeSlot {}; // the first slot's amount, then the last slot's the payments read
    int ultimaForma = 0; // the first line's method, then the last slot's the payments read
    int tipoInvitacion = 0; // the first slot's kind, read by the lines under lInviCoste
    MonedaComprimido moneda = MonedaComprimido::Euros;

    // Needs at least one row, as front() on an empty container is undefined. corrida returns on an
    // empty bill before its first use.
    const QSqlRecord &primera() const { return lineas.filas.front(); }
};

// Called before a counted row is drawn, not after, so that the test for a page break comes while
// the row can still go on the new page.
Status antesDeLinea(Estado &e)
{
    return AntesDeLineaCuenta(e.hoja);
}

// Draws everything above the first bill line. The document row and the table row are each a chain
// of exclusive forms, so the order of the tests decides which one wins when several settings are
// active. It also leaves the guest's name and language in the state.
Status cabecera(Estado &e)
{
    DispositivoPagina &d = *e.d;
    PeticionCabecera peticion;
    peticion.departamento = e.ll.venta.codDpto;
    peticion.lImprimeNif = e.ll.lNif && !e.ll.bSinNif;
    peticion.lRollo = false;
    peticion.lDatosCliente = e.ll.venta.datosCliente;
    peticion.casillaCliente = e.ll.cobro.datosCliente;
    if (Status st = DibujaCabeceraLaser(d, peticion); !st.ok())
        return st;

    // The waiter's number is shown unless the setting asks for the name; then a failed lookup ends
    // the header instead of falling back to the number.
    QString camarero = QString::number(e.ll.Camarero);
    if (terminal::activo(terminal::Param.lImprimeNomCamareroTicket)) {
        auto nombre = data::NombreCamarero(e.ll.Camarero, e.ll.IdDepartamento);
        if (!nombre.ok())
            return Status::failureOf(nombre);
        camarero = *nombre;
    }
    const auto &P = terminal::Param;
    const bool h5000 = terminal::activo(P.lImpH5000);
    const bool pelmok = terminal::activo(P.lRestPelmok);
    const bool blenta = P.lBlentaFactura != 0;
    // The clock is read once, so the date and the time on the bill belong to the same instant even
    // around midnight.
    const QDateTime ahora = platform::Clock::now();
    const QString fecha = ahora.date().toString(QStringLiteral("dd-MM-yyyy"));
    const QString hora = ahora.time().toString(QStringLiteral("HH:mm"));
    const QString tiquet = QString::number(e.numero.tiquet);
    const QString comensales = QString::number(e.comensales);
    const QString b5(5, u' ');

    // The document row: the first form that holds.
    const auto pelmokBloque = [&]() -> Status {
        // This form puts the street with the date and time in the document row; the bill's number
        // is not lost, since the table row of the same form prints it after "Factura: ".
        auto bloque = data::LeeBloqueCliente(0);
        if (!bloque.ok())
            return Status::failureOf(bloque);
        FilaPagina(d,
            { { SinControlPagina(bloque->calleIzq), 0 }, { fecha, 5 }, { hora, 10, "TD", true } });
        return {};
    };
    const ItemPagina datos[] = { { tr("Camarero: ") + camarero, kXCamarero },
        { tr("Comensales: ") + comensales, kXComensales, "I", true } };
    const QString numero = terminal::lLeeDeTemporal ? tr("Factura: ") : tr("Tiquet: ");
    if (e.numero.esAlbaran) {
        // A delivery note comes before the other forms and shows its own number instead of the
        // ticket's. The number of covers is added only when the bill is not read from the
        // temporary data.
        QString t
            = QStringLiteral("Albaran   : ") + nuevo::A(QString::number(e.numero.albaran), "D", 9);
        if (!terminal::lLeeDeTemporal)
            t += QStringLiteral("    Pax  : ") + nuevo::A(comensales, "D", 4);
        FilaPagina(d, { { t, 0, "I", true } });
    } else if (h5000 && !terminal::lLeeDeTemporal) {
        FilaPagina(d,
            { { b5 + QStringLiteral("Tiquet    : ") + nuevo::A(tiquet, "D", 9), 0, "I", true } });
    } else if (pelmok) {
        if (Status st = pelmokBloque(); !st.ok())
            return st;
    } else if (blenta) {
        // Waiter and covers are left out here, and the table row below likewise drops the table,
        // so this form shows just the number, the date and the time.
        FilaPagina(d, { { numero + tiquet, kXTiquet } });
    } else {
        FilaPagina(d, { { numero + tiquet, kXTiquet }, datos[0], datos[1] });
    }

    // The table row: the first form that holds.
    if (h5000) {
        FilaPagina(d,
            { { b5 + QStringLiteral("Mesa      : ") + nuevo::A(e.ll.Mesa, "D", 4) + QString(9, u' ')
                    + fecha + QStringLiteral(" / ") + hora,
                0, "I", true } });
        FilaPagina(d,
            { { b5 + QStringLiteral("Camarero  : ") + nuevo::A(camarero, "D", 4) + QString(7, u' ')
                    + QStringLiteral("Pax  : ") + nuevo::A(comensales, "D", 4),
                0, "I", true } });
    } else if (terminal::activo(P.lAmpliaMesa)) {
        // The printer's enlarging sequences around it are not drawn on a page.
        FilaPagina(d,
            { { QStringLiteral("Mesa      : ") + nuevo::A(e.ll.Mesa, "D", 4) + QString(9, u' ')
                    + fecha + QStringLiteral(" / ") + hora,
                0, "I", true } });
    } else if (pelmok) {
        FilaPagina(d,
            { { QStringLiteral("Factura: ") + tiquet, 0 },
                { QStringLiteral("Mesa: ") + e.ll.Mesa, 5 },
                { QStringLiteral("Pax: ") + comensales, 10, "TD", true } });
    } else {
        // The table's text does not ask to advance; the date drawn after it does, and so closes
        // the row the two share.
        if (!blenta)
            FilaPagina(d, { { tr("Mesa: ") + e.ll.Mesa, kXMesa } });
        FilaPagina(d, { { fecha + QStringLiteral(" / ") + hora, kXFecha, "I", true } });
    }

    // The guest of the table's room: the first slot's name under the hotel's SQL link, else
    // the one the hotel knows for the room.
    const QVariant habitacion = e.primera().value(QStringLiteral("Habitacion"));
    // Name and language are kept in the state because the guest is looked up only here. A name of
    // blanks counts as no guest and draws no row.
    const HuespedCuenta huesped = HuespedCuentaLaser(e.primera(), e.ll.IdDepartamento);
    e.nombreHuesped = huesped.nombre;
    e.idiomaHuesped = huesped.idioma;
    if (!e.nombreHuesped.trimmed().isEmpty())
        FilaPagina(d,
            { { (h5000 ? b5 : QString()) + QStringLiteral("Hab: ") + habitacion.toString()
                    + QStringLiteral(" - ") + e.nombreHuesped,
                0, "I", true } });
    ImprimeLinea(d, 0, TamanoLineaLaser(), 0.02);
    if (h5000) {
        FilaPagina(d,
            { { b5 + QStringLiteral("Uni Descripción           ") + QString(10, u' ')
                    + QStringLiteral("P/U    Eur."),
                0, "I", true } });
    } else {
        const Columnas &c = pelmok ? kCabezasPelmok : estrecho() ? kCabezasEstrecho : kCabezas;
        FilaPagina(d,
            { { QStringLiteral("Uni"), c.uni }, { tr("Descripción"), c.desc },
                { QStringLiteral("P/U"), c.precio },
                { QStringLiteral("Euros"), c.importe, "I", true } });
    }
    ImprimeLinea(d, 0, TamanoLineaLaser(), 0.02);
    // Counting starts below the heads, so the header rows do not use up the space counted for bill
    // lines.
    e.hoja.contador = 0;
    return {};
}

QString unidades(double u)
{
    // Whole quantities lose their decimals and others keep two: 2.0 is formatted with "#0", 1.5
    // with "0.00".
    return std::floor(u) == u ? nuevo::F(u, "#0") : nuevo::F(u, "0.00");
}

QString descripcion25(const QString &d)
{
    // Cuts a long text and pads a short one, so the columns after it start at the same place in
    // either case.
    return d.left(25).leftJustified(25, u' ');
}

// A line as one text of 45 columns: units, description, price and amount.
QString textoUnico(double u, const QString &desc, Importe precio, Importe importe)
{
    // The widths add up to the 45 columns: 3 units, 1 blank, 25 description, 2 blanks, 6 price, 1
    // blank, 7 amount. Widening one field means taking the room from another.
    return nuevo::A(unidades(u), "D", 3) + u' ' + descripcion25(desc) + QStringLiteral("  ")
        + nuevo::A(nuevo::F(precio), "D", 6) + u' ' + nuevo::A(nuevo::F(importe), "D", 7);
}

Result<QString> descripcionLinea(const QVariant &desc, int categoria, int codigo)
{
    // The text stored with the line wins, even when it is empty; only a null one sends the lookup
    // to the product. Both go through SinControlPagina before they reach the page.
    if (!desc.isNull())
        return SinControlPagina(desc.toString());
    auto p = data::DescripcionProducto(categoria, codigo);
    if (!p.ok())
        return p;
    return SinControlPagina(*p);
}

// Under an invitation at cost (lInviCoste, the first slot an invitation) the lines count at
// their product's cost.
bool aCosteInvitacion(const Estado &e)
{
    // tipoInvitacion is filled in corrida only when the same setting is active and stays 0
    // otherwise, so it has to be set before the first price is asked for.
    return terminal::activo(terminal::Param.lInviCoste) && e.tipoInvitacion == 3;
}

// The price of one unit, before the quantity: the product's cost under an invitation at cost, else
// the group's own price. Only the first case makes a lookup that can fail.
Result<Importe> precioLinea(const Estado &e, const LineaAgrupada &l)
{
    if (aCosteInvitacion(e))
        return data::CosteCopaProducto(l.categoria, l.codigo);
    return l.importe;
}

Importe netoLinea(const Estado &e, Importe importe)
{
    // Cost prices are taken as holding no tax, and a factor of 1 or less leaves none to take out.
    // With a factor of 1.10 an amount of 11.00 becomes 10.00; with a rate of 0.10 it stays 11.00.
    return aCosteInvitacion(e) || e.factor <= 1 ? importe : EntreFactor(importe, e.factor);
}

// The rows of the split table this table is a part of, each as one text, then a rule: counted,
// never summed nor tested for a break.
Status lineasEscote(Estado &e)
{
    // A table that is not part of a split, or a row with no value in this field, draws nothing
    // here, not even the closing rule.
    if (!e.primera().value(QStringLiteral("Escote")).toBool())
        return {};
    auto escote = LeeEscoteParte(
        e.ll.venta.codDpto, e.primera().value(QStringLiteral("MesaEscote")).toInt(), e.lineas);
    if (!escote.ok())
        return Status::failureOf(escote);
    for (const FilaEscote &f : escote->filas) {
        ImprimeTexto(*e.d, textoUnico(f.unidades, SinControlPagina(f.texto), f.precio, f.importe),
            QStringLiteral("I"), 0, true);
        ++e.hoja.contador;
        // An attribute takes a second row, indented by four blanks, and is counted as a row of its
        // own.
        if (!f.atributo.isEmpty()) {
            ImprimeTexto(*e.d, QStringLiteral("    ") + descripcion25(SinControlPagina(f.atributo)),
                QStringLiteral("I"), 0, true);
            ++e.hoja.contador;
        }
    }
    ImprimeLinea(*e.d, 0, TamanoLineaLaser(), 0.02);
    return {};
}

// Draws the groups and builds totalBruto and totalNeto on the way, so totales is only right after
// this has run over the full list. A row may be drawn in a reduced form or left out, but its
// amount has already been added by then.
Status lineasMesa(Estado &e)
{
    DispositivoPagina &d = *e.d;
    if (Status st = lineasEscote(e); !st.ok())
        return st;
    const auto &P = terminal::Param;
    // Counts the groups before the skip below: one priced group next to a skipped one still takes
    // the several-group form.
    const bool unGrupo = e.lineas.agrupadas.size() == 1;
    const bool aCoste = aCosteInvitacion(e);
    for (const LineaAgrupada &l : e.lineas.agrupadas) {
        // corrida applies the same skip when it works out the pending amount. The two have to
        // change together, or the amount marked pending parts from the bill drawn.
        if (l.sinPrecio && P.lTIncluido != QLatin1String("1"))
            continue;
        auto desc = descripcionLinea(l.desc, l.categoria, l.codigo);
        if (!desc.ok())
            return Status::failureOf(desc);
        // The column forms draw the 25 columns' text without their trailing blanks.
        const QString campo = desc->left(25);
        auto precio = precioLinea(e, l);
        if (!precio.ok())
            return Status::failureOf(precio);
        // Each group is rounded to cents before it is added, so the total equals the sum of the
        // rounded amounts: 0.333 units at 10.00 count as 3.33.
        const Importe importe = precio->multiplica(l.sumaUnidades).redondea(2);
        // The amount at the group's own price, for the printed forms that show it. The totals use
        // `importe`, which follows the cost price under an invitation at cost.
        const Importe importeLinea = l.importe.multiplica(l.sumaUnidades).redondea(2);
        e.totalBruto = (e.totalBruto + importe).redondea(2);
        e.totalNeto += netoLinea(e, importe);
        if (Status st = antesDeLinea(e); !st.ok())
            return st;
        const double u = l.sumaUnidades;
        const auto texto
            = [&d](const QString &t) { ImprimeTexto(d, t, QStringLiteral("I"), 0, true); };
        // Fractional quantities go in the single text because the column forms below format units
        // without decimals.
        if (std::floor(u) != u || terminal::activo(P.lImpH5000)) {
            texto(textoUnico(u, *desc, l.importe, importeLinea));
        } else if (aCoste) {
            texto(textoUnico(u, *desc, *precio, importe));
        } else if (unGrupo) {
            if (u != 0) {
                const Columnas &c = estrecho() ? kUnaLineaEstrecho : kUnaLinea;
                FilaPagina(d,
                    { { nuevo::F(u, "#0"), c.uni }, { campo, c.desc },
                        { nuevo::F(l.importe), c.precio },
                        { nuevo::F(importeLinea), c.importe, "I", true } });
            }
        } else if (u != 0 && !(P.lNoImprimirPrecio0 == QLatin1String("1") && l.importe.isZero())) {
            const Columnas &c = estrecho() ? kFinColumnaEstrecho : kFinColumna;
            const QString uni = nuevo::F(u, "#0");
            // With this setting a free article keeps its units and description but shows no price.
            // The empty last item is there to advance to the next row.
            if (l.importe.isZero() && terminal::activo(P.lNoMuestraPrecioArticuloa0)) {
                FilaPagina(
                    d, { { uni, c.uni }, { campo, c.desc }, { QString(), 9.0, "TD", true } });
            } else {
                // The flag is asked for only in this form, after the zero-price cases are settled.
                // It hides the figures, not the charge: the group is already in both sums.
                auto noImprimir = data::ProductoNoImprimir(l.categoria, l.codigo);
                if (!noImprimir.ok())
                    return Status::failureOf(noImprimir);
                if (*noImprimir)
                    // Not to be printed: its units and description only.
                    FilaPagina(d, { { uni, c.uni }, { campo, c.desc, "I", true } });
                else
                    FilaPagina(d,
                        { { uni, c.uni }, { campo, c.desc },
                            { nuevo::F(l.importe), c.precio, "TD" },
                            { nuevo::F(importeLinea), c.importe, "TD", true } });
            }
        }
        ++e.hoja.contador;
    }
    ImprimeLinea(d, 0, TamanoLineaLaser(), 0.02);
    return {};
}

QString trQ(const QString &texto)
{
    // For texts put together at run time. The UTF-8 bytes are a temporary that lives until the end
    // of this statement, which covers the call; storing the pointer for later would leave it
    // dangling.
    return nuevo::TrTexto(texto.toUtf8().constData());
}

// One counted row of the totals; `grande` draws its last item, the amount, in size 15.
Status renglon(Estado &e, std::initializer_list<ItemPagina> items, bool grande = false)
{
    if (Status st = antesDeLinea(e); !st.ok())
        return st;
    DispositivoPagina &d = *e.d;
    const double normal = d.fuente().tamano;
    for (const ItemPagina &i : items) {
        // The address tells which item is the last, which works because an initializer list is one
        // contiguous array. Only that item is enlarged, and the earlier size is put back right
        // after it.
        const bool esGrande = grande && &i == items.end() - 1;
        if (esGrande)
            nuevo::Tamano(d, kTamanoGrande);
        ImprimeTexto(d, i.texto, QString::fromLatin1(i.alineacion), i.x, i.avanza);
        if (esGrande)
            nuevo::Tamano(d, normal);
    }
    ++e.hoja.contador;
    return {};
}

void regla(Estado &e, double alto)
{
    // Rules are neither counted nor tested for a page break, unlike the rows drawn by renglon.
    ImprimeLinea(*e.d, 0, TamanoLineaLaser(), alto);
}

QString blancos(int n)
{
    return QString(n, u' ');
}

QString ajusta(const QString &v, const char *alin, int ancho)
{
    return nuevo::A(v, alin, ancho);
}

// A percentage as a plain number with the decimal comma.
QString numeroPlano(double v)
{
    // The default format keeps six significant digits, which hides binary noise: a rate of 0.07
    // times 100 is slightly over 7 and still prints "7". A value of 7.5 prints "7,5".
    return QString::number(v).replace(u'.', u',');
}

// Amounts with tax inside: the total by currency, 1.18 choosing the fixed "18%" forms.
Status totalesFactor(Estado &e, Importe &total, int tipo)
{
    const double f = e.factor;
    const QString imp = terminal::Param.cImpuesto;
    const QString moneda = terminal::cMonedaDpto;
    // Tax percentage without decimals, from the part of the multiplier above 1: 1.10 gives "10".
    const QString tasa = nuevo::F((f - 1) * 100, "0");
    if (moneda == QLatin1String("PTA")) {
        const QString r = f == 1.18 ? QStringLiteral("18%") : QStringLiteral("8%");
        if (Status st = renglon(e,
                { { blancos(8) + QStringLiteral("Total Ptas ") + ajusta(imp + r, "I", 14)
                        + QStringLiteral(" Inc:") + ajusta(nuevo::F(total, "#,0"), "D", 19),
                    0, "I", true } });
            !st.ok())
            return st;
    } else if (moneda == QLatin1String("EUR") && f == 1.18) {
        if (Status st = renglon(e,
                { { blancos(9) + QStringLiteral("Total Euros ")
                        + ajusta(imp + QStringLiteral("18%"), "I", 10) + QStringLiteral(" Inc:")
                        + ajusta(nuevo::F(total), "D", 16),
                    0, "I", true } });
            !st.ok())
            return st;
    } else if (moneda == QLatin1String("EUR")) {
        const double x = estrecho() ? 8.5 : 9.5;
        // With a ticket discount, the total before it is shown first, so the customer can follow
        // the rows down to the final figure.
        if (e.dto > 0) {
            if (Status st = renglon(e,
                    { { tr("Total Euros ") + imp + tasa + QStringLiteral("%:"), 1.0 },
                        { nuevo::F(total), 9.0, "TD", true } });
                !st.ok())
                return st;
        }
        const bool grande = terminal::lLeeDeTemporal;
        if (tipo == 3 || tipo == 2) {
            // The ticket discount does not apply to an invitation or a room charge.
            const Importe base = EntreFactor(total, f);
            if (Status st
                = renglon(e, { { tr("Base Imp.: "), 1.0 }, { nuevo::F(base), 9.5, "TD", true } });
                !st.ok())
                return st;
            if (Status st = renglon(e,
                    { { imp + tasa + QStringLiteral("%:"), 1.0 },
                        { nuevo::F(total - base), 9.5, "TD", true } });
                !st.ok())
                return st;
            regla(e, 0.02);
            if (Status st = renglon(e,
                    { { QStringLiteral("Total Euros ") + imp + QStringLiteral("Incluido"), 1.0 },
                        { nuevo::F(total), 9.5, "TD", true } },
                    grande);
                !st.ok())
                return st;
        } else {
            const Importe base = EntreFactor(total, f);
            if (Status st
                = renglon(e, { { tr("Base Imp "), 1.0 }, { nuevo::F(base), x, "TD", true } });
                !st.ok())
                return st;
            if (e.dto > 0) {
                // Starting value, taken on the net lines: 10% of 100.00 is 10.00. The next branch
                // replaces it when there is neither a club discount nor an invitation at cost.
                Importe descuento = e.totalNeto.multiplica(e.dto / 100, 2);
                if (e.dtoClub.isZero() && !aCosteInvitacion(e)) {
                    // The total the charge takes: the lines after their shares of the
                    // discount; between the two bases the discount is what leaves the base.
                    auto lineas = LineasDescontadas(e.lineas.agrupadas, e.dto);
                    if (!lineas.ok())
                        return Status::failureOf(lineas);
                    // `total` is the caller's variable, so this lowers what the payments are
                    // checked against. If the discounted lines add up to 9.90 at a factor of 1.10,
                    // the base falls from 10.00 to 9.00 and the row shows a discount of 1.00.
                    total = std::accumulate(lineas->begin(), lineas->end(), Importe());
                    descuento = base - EntreFactor(total, f);
                } else if (!e.dtoClub.isZero() && !aCosteInvitacion(e)) {
                    // Worked out afresh from the net lines with both discounts, because `total`
                    // already has the club's taken off and lowering it further would mix the two.
                    total = TotalCuentaDescontada(e.totalNeto, e.dto, e.dtoClub, f);
                } else {
                    total = (e.totalNeto - descuento).multiplica(f, 2);
                }
                // One text with its percentage: each percentage is its own dictionary entry.
                if (Status st = renglon(e,
                        { { trQ(QStringLiteral("Descuento ") + numeroPlano(e.dto)
                                + QStringLiteral(" %:")),
                              1.0 },
                            { QStringLiteral("-") + nuevo::F(descuento), x, "TD", true } });
                    !st.ok())
                    return st;
                if (Status st = renglon(e,
                        { { tr("Base Imp.: "), 1.0 },
                            { nuevo::F(EntreFactor(total, f)), x, "TD", true } });
                    !st.ok())
                    return st;
            }
            // The tax is what remains after the base, not a product of its own, so base and tax
            // add up to the total to the cent: 10.00 with a base of 9.09 shows 0.91.
            if (Status st = renglon(e,
                    { { trQ(imp) + tasa + QStringLiteral("%")
                              + (estrecho() ? QString() : QStringLiteral(":")),
                          1.0 },
                        { nuevo::F(total - EntreFactor(total, f)), x, "TD", true } });
                !st.ok())
                return st;
            regla(e, 0.02);
            if (Status st = renglon(
                    e, { { tr("Total Euros "), 1.0 }, { nuevo::F(total), x, "TD", true } }, grande);
                !st.ok())
                return st;
        }
    }
    regla(e, 0.02);
    return {};
}

// Amounts without tax: subtotal, tax and total by currency; "PTA" always captions "8%".
Status totalesTasa(Estado &e, Importe &total, int tipo)
{
    // Here the factor is a rate: the tax is the total times `f`, and the total with tax is the
    // total times `f + 1`.
    const double f = e.factor;
    const QString imp = terminal::Param.cImpuesto;
    const QString moneda = terminal::cMonedaDpto;
    const QString tasa = numeroPlano(f * 100);
    const auto linea = [&e](const QString &t) { return renglon(e, { { t, 0, "I", true } }); };
    if (moneda == QLatin1String("PTA")) {
        const auto pts = [](Importe v) { return ajusta(nuevo::F(v, "#,0"), "D", 21); };
        for (const QString &t : { blancos(20) + QStringLiteral("Subtotal  :") + pts(total),
                 blancos(20) + ajusta(imp + QStringLiteral("8%"), "I", 14) + QStringLiteral(":")
                     + pts(total.multiplica(f, 2)),
                 blancos(20) + QStringLiteral("Total Pts.:") + pts(total.multiplica(f + 1, 2)) })
            if (Status st = linea(t); !st.ok())
                return st;
        return {};
    }
    // A currency other than these two draws no totals rows and leaves the total as it came.
    if (moneda != QLatin1String("EUR"))
        return {};
    if (e.dto > 0) {
        // The discount comes off before tax. With 100.00, a discount of 10 and a rate of 0.10, the
        // rows show 10.00 off, a subtotal of 90.00, 9.00 of tax and 99.00 in all.
        const Importe descuento = total.multiplica(e.dto / 100, 2);
        total = total - descuento;
        if (Status st = renglon(e,
                { { blancos(25) + QStringLiteral("Descuento ") + numeroPlano(e.dto)
                          + QStringLiteral(" %"),
                      0 },
                    { QStringLiteral("-") + nuevo::F(descuento), 9.5, "TD", true } });
            !st.ok())
            return st;
    }
    const QString ivaFijo = blancos(0) + ajusta(imp + tasa + QStringLiteral("%"), "I", 10)
        + QStringLiteral(":") + ajusta(nuevo::F(total.multiplica(f, 2)), "D", 21);
    // An invitation has its own column positions and returns from here, so the settings tested
    // further down do not affect it.
    if (tipo == 3) {
        if (Status st = renglon(e,
                { { blancos(20) + QStringLiteral("Subtotal  :"), 0 },
                    { nuevo::F(total), 9.0, "TD", true } });
            !st.ok())
            return st;
        Status st = f > 0.08 ? linea(blancos(20) + ivaFijo)
                             : renglon(e,
                                 { { blancos(20) + imp + tasa + QStringLiteral("%:"), 0 },
                                     { nuevo::F(total.multiplica(f, 2)), 9.0, "TD", true } });
        if (!st.ok())
            return st;
        regla(e, 0.01);
        return renglon(e,
            { { blancos(20) + QStringLiteral("Total Euros.:"), 0 },
                { nuevo::F(total.multiplica(f + 1, 2)), 9.0, "TD", true } });
    }
    const bool pelmok = terminal::activo(terminal::Param.lRestPelmok);
    // With this setting at "1" the subtotal and tax rows and their rule are skipped, and the total
    // with tax is the only figure left.
    if (terminal::Param.lWostrin != QLatin1String("1")) {
        const double xc = pelmok ? 4.0 : 0, xa = pelmok ? 10.0 : 9.5;
        const QString pre = pelmok ? QString() : blancos(25);
        if (Status st = renglon(e,
                { { pre + QStringLiteral("Subtotal  :"), xc },
                    { nuevo::F(total), xa, "TD", true } });
            !st.ok())
            return st;
        Status st = f < 0 ? linea(blancos(pelmok ? 20 : 25) + ivaFijo)
                          : renglon(e,
                              { { pre + imp + tasa + QStringLiteral("%:"), xc },
                                  { nuevo::F(total.multiplica(f, 2)), xa, "TD", true } });
        if (!st.ok())
            return st;
        regla(e, 0.01);
    }
    const QString conIva = nuevo::F(total.multiplica(f + 1, 2));
    if (!terminal::lLeeDeTemporal)
        return renglon(e,
            { { blancos(20) + QStringLiteral("Total Euros.:"), 0 },
                { conIva, pelmok ? 10.0 : 9.5, "TD", true } },
            true);
    return renglon(e,
        { { pelmok ? QStringLiteral("Total Euros.:")
                   : blancos(25) + QStringLiteral("Total Euros.:"),
              pelmok ? 4.0 : 0 },
            { conIva, 9.5, "TD", true } });
}

// The discounts and tax totals, in the form the VAT figure, the currency and the first slot's
// payment type choose; what it leaves is the bill's total the payments are checked against.
Status totales(Estado &e)
{
    const QVariant fp0 = e.primera().value(QStringLiteral("Fp0"));
    // A bill without a payment method is looked up as method 0, so the type is still decided by
    // the lookup.
    auto tipo = data::TipoFormaPago(fp0.isNull() ? 0 : fp0.toInt(), e.ll.venta.codDpto);
    if (!tipo.ok())
        return Status::failureOf(tipo);
    Importe total = e.totalBruto;
    const bool factor = e.factor >= 1;
    // The club discount is a net amount. Prices without tax lose it as it is; at cost with a
    // factor it goes off with its tax, so 5.00 at 1.10 takes 5.50. The remaining case starts from
    // the net lines and passes 0 for the ticket discount, which totalesFactor handles later.
    if (!e.dtoClub.isZero()) {
        if (Status st = renglon(e,
                { { blancos(20) + QStringLiteral("Descuento :")
                        + ajusta(QStringLiteral(" -") + nuevo::F(e.dtoClub), "D", 21),
                    0, "I", true } });
            !st.ok())
            return st;
        // The club's VAT goes on with the lines', once, as the charge puts it.
        total = !factor           ? total - e.dtoClub
            : aCosteInvitacion(e) ? total - e.dtoClub.multiplica(e.factor, 2)
                                  : TotalCuentaDescontada(e.totalNeto, 0, e.dtoClub, e.factor);
    }
    // Method and amount of the first slot are left in the state as the starting values for the
    // payments.
    e.ultimaForma = fp0.isNull() ? 0 : fp0.toInt();
    // Under an invitation at cost the first slot stands for the lines' total.
    if (terminal::activo(terminal::Param.lInviCoste) && *tipo == 3) {
        e.importeSlot = e.totalBruto;
    } else {
        auto imp0 = Importe::fromVariant(e.primera().value(QStringLiteral("Imp0")), Importe());
        if (!imp0.ok())
            return Status::failureOf(imp0);
        e.importeSlot = *imp0;
    }
    // `total` goes by reference: the chosen form draws the rows and also takes the ticket discount
    // off it, so totalPagar can only be set afterwards.
    if (Status st = factor ? totalesFactor(e, total, *tipo) : totalesTasa(e, total, *tipo);
        !st.ok())
        return st;
    e.totalPagar = total;
    return {};
}

Status pagos(Estado &e)
{
    return DibujaPagosEstado(e);
}

// The closing lines, from the other currency to the footer file.
Status pie(Estado &e)
{
    return DibujaCierreEstado(e);
}

// Both values are successes. A bill without lines draws nothing, and ImprimePreticketLaser reports
// it to its caller in the same way as a printed one.
enum class Fin { Impresa, SinLineas };

// The steps build on each other: the profile gives the tax factor, numbering fills the lines, the
// lines give the net amount for the pending slot, and only then is a page opened. Errors up to
// that point leave no page begun.
Result<Fin> corrida(Estado &e, const QString &impresora)
{
    using R = Result<Fin>;
    LlamadaPreticketLaser &ll = e.ll;
    auto iva = PerfilCuentaPagina(ll.IdDepartamento, ll.venta.codDpto, impresora);
    if (!iva.ok())
        return R::failureOf(iva);
    e.factor = *iva;
    e.moneda = MonedaDepartamento(terminal::cMonedaDpto);

    // Numbered and marked pending over the rows read, in one transaction before the document.
    const OrigenPreticket o = OrigenCuentaLaser(ll.IdDepartamento, ll.Mesa);
    auto numerado = NumeraCuentaPagina(o, ll.venta.codDpto, ll.Camarero, e.lineas);
    if (!numerado.ok())
        return R::failureOf(numerado);
    // Has to come before any use of primera(), which takes the first row without a test.
    if (e.lineas.filas.empty())
        return Fin::SinLineas;
    e.numero = *numerado;

    auto club = Importe::fromVariant(e.primera().value(QStringLiteral("DtoClub")), Importe());
    if (!club.ok())
        return R::failureOf(club);
    e.dtoClub = *club;
    e.comensales = e.primera().value(QStringLiteral("Comensales")).toInt();
    e.dto = e.primera().value(QStringLiteral("Dto")).toDouble();
    // The type is looked up early because the prices in the loop below depend on it through
    // aCosteInvitacion. With the setting off the lookup is spared and the type stays 0.
    if (terminal::activo(terminal::Param.lInviCoste)) {
        const QVariant fp0 = e.primera().value(QStringLiteral("Fp0"));
        auto tipo = data::TipoFormaPago(fp0.isNull() ? 0 : fp0.toInt(), ll.venta.codDpto);
        if (!tipo.ok())
            return R::failureOf(tipo);
        e.tipoInvitacion = *tipo;
    }
    // The net sum is needed before lineasMesa builds totalNeto, so it is worked out here with the
    // same skip, price and rounding.
    Importe neto;
    for (const LineaAgrupada &l : e.lineas.agrupadas) {
        if (l.sinPrecio && terminal::Param.lTIncluido != QLatin1String("1"))
            continue;
        auto precio = precioLinea(e, l);
        if (!precio.ok())
            return R::failureOf(precio);
        neto += netoLinea(e, precio->multiplica(l.sumaUnidades).redondea(2));
    }
    // The pending slot, after the numbering's commit, on the rows it read.
    if (Status st = PendienteCuentaLaser(e.lineas, neto - e.dtoClub, e.tipoInvitacion, ll.origen,
            ll.venta.codDpto, ll.refrescaMesas);
        !st.ok())
        return R::failureOf(st);

    if (Status st = AbreHojaCuenta(e.hoja, ll.abrePagina, impresora); !st.ok())
        return R::failureOf(st);
    DispositivoPagina &d = *e.hoja.d;
    // The blocks draw through this pointer, so it is set as soon as the sheet is open and before
    // the first of them runs.
    e.d = &d;

    // The order carries data: the header resets the row counter, the lines build the sums, the
    // totals turn them into totalPagar, and the payments and the closing lines follow from that.
    if (Status st = DibujaBloquesCuenta<Estado>(d, e,
            { { cabecera, "Cabecera" }, { lineasMesa, "Líneas" }, { totales, "Totales" },
                { pagos, "Pagos" }, { pie, "Pie" } });
        !st.ok())
        return R::failureOf(st);
    if (Status st = TerminaDocumentoCuenta(d, ll.venta.noImpresion); !st.ok())
        return R::failureOf(st);
    return Fin::Impresa;
}

} // namespace

// The frame around a laser bill; the caller supplies the run itself as `corre`, which receives the
// chosen printer. A failure before the run is announced with AvisaCuentaNoImpresa, one during it
// goes to TerminaCuentaFallida, and both are returned as well.
Status CorreCuentaLaser(LlamadaPreticketLaser &ll, int selectorSegunda,
    const std::function<Status(const QString &impresora)> &corre)
{
    MargenesGuardados margenes;
    // The tax number request holds for one bill. The destructor clears the caller's flag on every
    // way out, early returns included, yet not before the run is over, since cabecera still reads
    // it.
    struct LimpiaNif
    {
        bool &nif;
        ~LimpiaNif() { nif = false; }
    } limpia { ll.lNif };
    // Comes before the printer is chosen and the lines are read; if it fails, the bill has not
    // been numbered.
    if (Status st = OfertaTodoIncluido(
            ll.IdDepartamento, ll.Mesa, ll.cobro.habitacion0, ll.recalculaTotalesCobro);
        !st.ok()) {
        AvisaCuentaNoImpresa(ll.Mesa, st);
        return st;
    }
    auto impresora
        = ImpresoraCuentaLaser(ll.venta.codDpto, ll.cobro.segundaImpresora, selectorSegunda);
    if (!impresora.ok()) {
        AvisaCuentaNoImpresa(ll.Mesa, Status::failureOf(impresora));
        return Status::failureOf(impresora);
    }
    // Declared outside the block so that the result outlives `productos`, which is gone by the
    // time a failure is dealt with.
    Status fallo;
    {
        // The lines' blocks ask each group's product for its description and flags.
        ProductosCuenta productos(ll.IdDepartamento, ll.Mesa);
        fallo = corre(*impresora);
    }
    if (!fallo.ok())
        TerminaCuentaFallida(ll.Mesa, fallo);
    return fallo;
}

Status ImprimePreticketLaser(LlamadaPreticketLaser &ll)
{
    return CorreCuentaLaser(ll, 13, [&ll](const QString &impresora) {
        // A fresh state for each run: the sums in it are added to, never reset, so reusing one
        // would carry amounts over from the earlier bill.
        Estado e { ll };
        const Result<Fin> fin = corrida(e, impresora);
        return fin.ok() ? Status() : Status::failureOf(fin);
    });
}

} // namespace kuz::printing::bill
