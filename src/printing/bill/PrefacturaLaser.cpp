/*
 * Numbers a table's bill, records its pending payment and draws it on a page printer.
 * ImprimePrefacturaLaser hands CorreCuentaLaser a lambda that builds one Estado, and corrida takes
 * it through the numbering, the pending slot, the opening of the sheet and five blocks, from
 * header to closing lines. Blocks leave in Estado what later ones read, so their order is fixed.
 * The VAT figure splits the totals in two forms: from 1 up the prices hold the tax, below 1 it is
 * a rate added on top. Globals in terminal choose the layout and receive the numbers given.
 */
#include "printing/bill/PrefacturaLaser.h"

#include "data/lookups/BloquesCliente.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "printing/CabeceraTicket.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/CalculosPago.h"
#include "printing/bill/CalculosPreticket.h"
#include "printing/bill/ImprimePreticket.h"
#include "printing/bill/PagosCuenta.h"
#include "printing/bill/PagosPagina.h"
#include "printing/bill/PreticketComprimido.h"
#include "printing/bill/PreticketNuevoPiezas.h"
#include "printing/bill/SeccionLineas.h"
#include "printing/page/ImpresionPagina.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <cmath>
#include <numeric>
#include <optional>

namespace kuz::printing::bill {

using platform::Importe;
using platform::Result;
using platform::Status;

namespace {

// The caption block: bold captions at 7.0, their values at 9.0.
constexpr double kXRotulo = 7.0, kXValor = 9.0;
// Description, units, price and amount of the lines, and the heads above them.
struct Columnas
{
    double concepto, cantidad, precio, importe;
};
constexpr Columnas kColumnas { 0, 7.5, 9.0, 10.6 };
constexpr Columnas kCabezas { 0, 7, 9, 10.5 };

QString tr(const char *utf8)
{
    return nuevo::TrTexto(utf8);
}

// TrTexto takes UTF-8 characters, so the text is converted first; the temporary bytes live until
// the call returns.
QString trQ(const QString &texto)
{
    return nuevo::TrTexto(texto.toUtf8().constData());
}

QString blancos(int n)
{
    return QString(n, u' ');
}

bool activo(const QString &parametro)
{
    return terminal::activo(parametro);
}

// A number as the page printer prints one: the blank that stands for its sign first.
QString numeroImpreso(qlonglong n)
{
    // 42 becomes " 42" and -3 stays "-3", so both signs take the same room in front of the digits.
    return n < 0 ? QString::number(n) : u' ' + QString::number(n);
}

// A percentage as a plain number with the decimal comma.
QString numeroPlano(double v)
{
    // QString::number keeps six significant digits, so 7.5 gives "7,5", 21.0 gives "21", and the
    // binary remainder of a product such as 0.07 * 100 does not show.
    return QString::number(v).replace(u'.', u',');
}

// Everything one run shares between its blocks. corrida fills the numbers, the factor and the
// discounts, cabecera the guest, lineasMesa the sums and the first slot's kind, and totales the
// total to pay. ll is a reference to the caller's object, which must outlive the run, and d stays
// null until corrida has opened the sheet.
struct Estado
{
    LlamadaPrefacturaLaser &ll;
    DispositivoPagina *d = nullptr;
    HojaCuenta hoja {};
    LineasPreticket lineas {};
    bool esAlbaran = false;
    int tiquet = 0;
    int albaran = 0;
    std::optional<int> invitacion {}; // empty outside pre-invoice mode
    // At 1.1 a price of 11.00 holds 1.00 of tax; at 0.1 a price of 10.00 gets 1.00 added. totales
    // picks the form by comparing this with 1.
    double factor = 0;
    Importe dtoClub {};
    double dto = 0;
    int comensales = 0;
    QString idiomaHuesped {};
    QString nombreHuesped {};
    int tipoPago = 0; // the first slot's kind
    Importe totalMesa {}; // the lines as priced, rounded as they are summed
    Importe totalNeto {}; // the lines net of tax, each rounded
    Importe importeSlot {}; // what the payments start from
    Importe totalPagar {}; // the total as the totals leave it
    Importe totalPagos {};
    int ultimaForma = 0; // the method of the last slot read
    MonedaComprimido moneda = MonedaComprimido::Euros;

    // Needs at least one row, since front() on an empty container is undefined; corrida leaves
    // with SinLineas before the first use.
    const QSqlRecord &primera() const { return lineas.filas.front(); }
    QString habitacion() const { return primera().value(QStringLiteral("Habitacion")).toString(); }
    bool conHuesped() const { return !nombreHuesped.trimmed().isEmpty(); }
};

// One counted text that ends its line.
Status texto(Estado &e, const QString &t, double x = 0, const char *alineacion = "I")
{
    return FilaCuenta(e.hoja, { { t, x, alineacion, true } });
}

void rotulo(DispositivoPagina &d, const QString &caption, const QString &valor, double x)
{
    // Bold covers the caption alone. The caption's last argument leaves the line open, so the
    // value lands on the same row and closes it.
    nuevo::Negrita(d, true);
    ImprimeTexto(d, caption, QStringLiteral("I"), kXRotulo, false);
    nuevo::Negrita(d, false);
    ImprimeTexto(d, valor, QStringLiteral("I"), x, true);
}

// The caption block, with the captions of a close or of an open table.
void rotulos(Estado &e, bool cierre)
{
    // In a close or for a delivery note the first number present wins: note, ticket, invitation.
    // With note 0 and ticket 120 the text is " 120", and with none of the three it stays empty. An
    // open table shows its ticket number even when that is 0.
    QString documento;
    if (cierre || e.esAlbaran) {
        if (e.albaran != 0)
            documento = numeroImpreso(e.albaran);
        else if (e.tiquet != 0)
            documento = numeroImpreso(e.tiquet);
        else if (e.invitacion)
            documento = numeroImpreso(*e.invitacion);
    } else {
        documento = numeroImpreso(e.tiquet);
    }
    struct Fila
    {
        const char *cierre, *abierta;
        QString valor;
    };
    const Fila filas[] = {
        { "TIQUET: ", "TIQUET: ", documento },
        { "Data ", "Data:", platform::Clock::now().date().toString(QStringLiteral("dd/MM/yyyy")) },
        { "Taula ", "Taula:", e.ll.Mesa },
        { "Cambrer: ", "Cambrer: ", numeroImpreso(e.ll.Camarero) },
        { "Comensals: ", "Comensales: ", numeroImpreso(e.comensales) },
    };
    for (const Fila &f : filas)
        rotulo(*e.d, tr(cierre ? f.cierre : f.abierta), f.valor, kXValor);
    if (e.conHuesped())
        rotulo(*e.d, tr("Client: "), e.habitacion() + QStringLiteral(" - ") + e.nombreHuesped,
            cierre ? kXValor : 0);
}

// The establishment's street line with the date and time (lRestPelmok).
Status establecimiento(Estado &e)
{
    auto bloque = data::LeeBloqueCliente(0);
    if (!bloque.ok())
        return Status::failureOf(bloque);
    const QDateTime ahora = platform::Clock::now();
    FilaPagina(*e.d,
        { { bloque->calleIzq, 0 }, { ahora.date().toString(QStringLiteral("dd-MM-yyyy")), 5 },
            { ahora.time().toString(QStringLiteral("HH:mm")), 10, "TD", true } });
    return {};
}

Status cabecera(Estado &e)
{
    DispositivoPagina &d = *e.d;
    PeticionCabecera peticion;
    peticion.departamento = e.ll.venta.codDpto;
    // The tax number needs the call's lNif, and bSinNif overrules it.
    peticion.lImprimeNif = e.ll.lNif && !e.ll.bSinNif;
    peticion.lRollo = false;
    peticion.lDatosCliente = e.ll.venta.datosCliente;
    peticion.casillaCliente = e.ll.cobro.datosCliente;
    if (Status st = DibujaCabeceraLaser(d, peticion); !st.ok())
        return st;
    // The guest, read before the document row.
    const HuespedCuenta huesped = HuespedCuentaLaser(e.primera(), e.ll.IdDepartamento);
    // Kept in Estado before any caption is drawn, because rotulos asks conHuesped whether to add
    // the client row.
    e.nombreHuesped = huesped.nombre;
    e.idiomaHuesped = huesped.idioma;

    const bool cierre = terminal::lLeeDeTemporal;
    const bool h5000 = activo(terminal::Param.lImpH5000);
    const bool pelmok = activo(terminal::Param.lRestPelmok);
    // A delivery note takes the captions whatever the layout parameters say. For other documents
    // lImpH5000 changes this row only on an open table; in a close it falls through to the
    // lRestPelmok test.
    if (e.esAlbaran) {
        rotulos(e, cierre);
    } else if (!cierre && h5000) {
        FilaPagina(d,
            { { blancos(5) + QStringLiteral("Tiquet    : ")
                    + nuevo::A(QString::number(e.tiquet), "D", 9),
                0, "I", true } });
    } else if (pelmok) {
        if (Status st = establecimiento(e); !st.ok())
            return st;
    } else {
        rotulos(e, cierre);
    }

    const QDateTime ahora = platform::Clock::now();
    const QString fecha = ahora.date().toString(QStringLiteral("dd-MM-yyyy"));
    const QString hora = ahora.time().toString(QStringLiteral("HH:mm"));
    const QString mesa = nuevo::A(e.ll.Mesa, "D", 4);
    // A second choice, separate from the one above: lImpH5000 goes before lAmpliaMesa, and that
    // before lRestPelmok. With none of them on, no row is added here.
    if (h5000) {
        FilaPagina(d,
            { { blancos(5) + QStringLiteral("Mesa      : ") + mesa + blancos(9) + fecha
                    + QStringLiteral(" / ") + hora,
                0, "I", true } });
        FilaPagina(d,
            { { blancos(5) + QStringLiteral("Camarero  : ")
                    + nuevo::A(QString::number(e.ll.Camarero), "D", 4) + blancos(7)
                    + QStringLiteral("Pax  : ") + nuevo::A(QString::number(e.comensales), "D", 4),
                0, "I", true } });
    } else if (activo(terminal::Param.lAmpliaMesa)) {
        // The profile's size sequences around the table are not drawn on a page.
        FilaPagina(d,
            { { QStringLiteral("Mesa      : ") + mesa + blancos(9) + fecha + QStringLiteral(" / ")
                    + hora,
                0, "I", true } });
    } else if (pelmok) {
        FilaPagina(d,
            { { QStringLiteral("Factura: ") + QString::number(e.tiquet), 0 },
                { QStringLiteral("Mesa: ") + e.ll.Mesa, 5 },
                { QStringLiteral("Pax: ") + QString::number(e.comensales), 10, "TD", true } });
    }

    // lImpH5000 has its heads in one text because its lines are one text too, built by textoUnico.
    // The other two forms place each head at its own x.
    if (h5000) {
        FilaPagina(d,
            { { blancos(5) + QStringLiteral("Uni Descripción           ") + blancos(10)
                    + QStringLiteral("P/U    Eur."),
                0, "I", true } });
    } else if (pelmok) {
        FilaPagina(d,
            { { QStringLiteral("Uni"), 0 }, { QStringLiteral("Descripción"), 1 },
                { QStringLiteral("P/U"), 7.5 }, { QStringLiteral("Euros"), 9, "I", true } });
    } else {
        nuevo::FilaVacia(d);
        nuevo::FilaVacia(d);
        nuevo::Negrita(d, true);
        FilaPagina(d,
            { { QStringLiteral("Concepte"), kCabezas.concepto },
                { QStringLiteral("Quantitat"), kCabezas.cantidad },
                { QStringLiteral("Preu"), kCabezas.precio },
                { QStringLiteral("Import"), kCabezas.importe, "I", true } });
        nuevo::Negrita(d, false);
    }
    // The header was drawn with uncounted calls, so the count behind the page breaks starts at the
    // first bill line.
    e.hoja.contador = 0;
    return {};
}

Result<QString> descripcion(const QVariant &desc, int categoria, int codigo)
{
    // Only a null description goes to the product table; an empty one is kept as the line's own
    // text. Both are fitted to 25 columns, which textoUnico relies on for its width.
    if (!desc.isNull())
        return nuevo::A(desc.toString(), "I", 25);
    auto p = data::DescripcionProducto(categoria, codigo);
    if (!p.ok())
        return p;
    return nuevo::A(*p, "I", 25);
}

bool fraccion(double u)
{
    // 2.0 gives false, 0.5 and -1.5 give true.
    return std::floor(u) != u;
}

// Units, description, price and amount as one text of 45 characters.
QString textoUnico(double u, const QString &desc, Importe precio)
{
    // The widths add up as 3 + 1 + 25 + 2 + 6 + 1 + 7 = 45, with desc already fitted to 25 by the
    // caller.
    return nuevo::A(fraccion(u) ? nuevo::F(u, "0.00") : nuevo::F(u, "#0"), "D", 3) + u' ' + desc
        + blancos(2) + nuevo::A(nuevo::F(precio), "D", 6) + u' '
        + nuevo::A(nuevo::F(precio.multiplica(u, 2)), "D", 7);
}

// The units mask has no decimals, which is why lineasMesa sends fractional units to textoUnico
// instead.
void columnas(DispositivoPagina &d, const QString &desc, double u, Importe precio, Importe importe)
{
    FilaPagina(d,
        { { desc, kColumnas.concepto }, { nuevo::F(u, "#0"), kColumnas.cantidad },
            { nuevo::F(precio), kColumnas.precio },
            { nuevo::F(importe), kColumnas.importe, "I", true } });
}

// The split's rows, uncounted for the breaks and unsummed, then a thin rule.
Status lineasEscote(Estado &e)
{
    auto escote = LeeEscoteParte(
        e.ll.venta.codDpto, e.primera().value(QStringLiteral("MesaEscote")).toInt(), e.lineas);
    if (!escote.ok())
        return Status::failureOf(escote);
    for (const FilaEscote &f : escote->filas) {
        columnas(*e.d, nuevo::A(f.texto, "I", 25), f.unidades, f.precio, f.importe);
        // No AntesDeLineaCuenta call precedes a split row, yet each one raises the count, so the
        // table's own lines start from a higher figure.
        ++e.hoja.contador;
        // The attribute takes a row of its own, indented 4 blanks, and counts as one more.
        if (!f.atributo.isEmpty()) {
            ImprimeTexto(
                *e.d, blancos(4) + nuevo::A(f.atributo, "I", 25), QStringLiteral("I"), 0, true);
            ++e.hoja.contador;
        }
    }
    ImprimeLinea(*e.d, 0, TamanoLineaLaser(), 0.01);
    return {};
}

// An invitation at cost: its lines carry their cost, net, and no discount shares it.
bool aCosteInvitacion(const Estado &e)
{
    // Holds its meaning only once lineasMesa has set tipoPago, its last step. Before that the kind
    // is still 0 and the answer is false, so lineasMesa works out its own aCoste.
    return activo(terminal::Param.lInviCoste) && e.tipoPago == 3;
}

// A line's amount net of tax.
Importe netoLinea(const Estado &e, Importe importe)
{
    // With a factor of 1.1 an amount of 11.00 gives 10.00. A rate such as 0.1, or a factor of
    // exactly 1, leaves the amount as it is.
    return e.factor > 1 ? EntreFactor(importe, e.factor) : importe;
}

Result<int> tipoPrimerPago(const Estado &e)
{
    // A null first slot is looked up as method 0.
    const QVariant fp0 = e.primera().value(QStringLiteral("Fp0"));
    return data::TipoFormaPago(fp0.isNull() ? 0 : fp0.toInt(), e.ll.venta.codDpto);
}

Status lineasMesa(Estado &e)
{
    DispositivoPagina &d = *e.d;
    // The split goes above the table's lines and does not replace them; the sums come from the
    // loop below.
    if (e.primera().value(QStringLiteral("Escote")).toBool())
        if (Status st = lineasEscote(e); !st.ok())
            return st;
    // Decided before the loop, because the price of every line depends on it.
    bool aCoste = false;
    if (activo(terminal::Param.lInviCoste) && !e.lineas.agrupadas.empty()) {
        auto tipo = tipoPrimerPago(e);
        if (!tipo.ok())
            return Status::failureOf(tipo);
        aCoste = *tipo == 3;
    }
    const bool h5000 = activo(terminal::Param.lImpH5000);
    const bool unaLinea = e.lineas.agrupadas.size() == 1;
    for (const LineaAgrupada &l : e.lineas.agrupadas) {
        // A line without a price is left out of the sums and of the count as well as of the paper,
        // unless lTIncluido is "1".
        if (terminal::Param.lTIncluido != QLatin1String("1") && l.sinPrecio)
            continue;
        auto desc = descripcion(l.desc, l.categoria, l.codigo);
        if (!desc.ok())
            return Status::failureOf(desc);
        Importe precio = l.importe;
        if (aCoste) {
            auto coste = data::CosteCopaProducto(l.categoria, l.codigo);
            if (!coste.ok())
                return Status::failureOf(coste);
            precio = *coste;
        }
        const double u = l.sumaUnidades;
        const Importe importe = precio.multiplica(u, 2);
        // A cost is taken as net already, so the factor is not applied to it.
        e.totalNeto += aCoste ? importe : netoLinea(e, importe);
        // Here the running sum is rounded after each addition, while totalNeto adds lines that
        // were rounded first. Both sums are made before the tests on what to draw, so a line kept
        // off the paper still counts in the total.
        e.totalMesa = (e.totalMesa + precio.multiplica(u)).redondea(2);
        if (Status st = AntesDeLineaCuenta(e.hoja); !st.ok())
            return st;
        // This form asks neither ProductoNoImprimir nor the zero-price parameters; those apply
        // only to whole units in the column form.
        if (fraccion(u) || h5000) {
            FilaPagina(d, { { textoUnico(u, *desc, l.importe), 0, "I", true } });
        } else {
            auto noImprimir = data::ProductoNoImprimir(l.categoria, l.codigo);
            if (!noImprimir.ok())
                return Status::failureOf(noImprimir);
            // A product marked this way draws nothing, but its amount is already in both sums.
            if (*noImprimir) {
            } else if (aCoste || unaLinea) {
                // On a bill of a single grouped line, or at cost, the zero-price parameters are
                // not consulted; only zero units hide the line.
                if (u != 0)
                    columnas(d, *desc, u, precio, precio.multiplica(u, 2));
            } else if (u != 0
                && !(terminal::Param.lNoImprimirPrecio0 == QLatin1String("1")
                    && l.importe.isZero())) {
                // The row stays open after the units, so each branch below has to close it.
                FilaPagina(d,
                    { { *desc, kColumnas.concepto }, { nuevo::F(u, "#0"), kColumnas.cantidad } });
                // The empty piece has no figure to show and is there to end the row; without it
                // the next line would continue on this one.
                if (l.importe.isZero() && activo(terminal::Param.lNoMuestraPrecioArticuloa0))
                    FilaPagina(d, { { QString(), kColumnas.precio, "TD", true } });
                else
                    FilaPagina(d,
                        { { nuevo::F(l.importe), kColumnas.precio },
                            { nuevo::F(importe), kColumnas.importe, "I", true } });
            }
        }
        // Goes up once for each line that passed the price filter, whether or not it was drawn.
        ++e.hoja.contador;
    }

    // The slot the payments start from; an invitation at cost zeroes the staged rows read.
    if (aCoste) {
        e.importeSlot = e.totalMesa;
        // Only a close reads staged rows. The test on ids also keeps the statement from ending in
        // an empty IN list, which is not valid SQL.
        if (terminal::lLeeDeTemporal && !e.lineas.ids.empty()) {
            QVariantList ids;
            for (qlonglong id : e.lineas.ids)
                ids << id;
            // One mark for each id, so three ids give "?,?,?" and the values are bound instead of
            // written into the text.
            QStringList marcas(ids.size(), QStringLiteral("?"));
            auto r = terminal::ConexionBD().exec(
                QStringLiteral("UPDATE TiraTemp SET Importe = 0, Imp0 = 0, Imp1 = 0, Imp2 = 0, "
                               "Imp0Iva = 0, Imp1Iva = 0, Imp2Iva = 0, Imp3Iva = 0, Imp4Iva = 0 "
                               "WHERE ID IN (%1)")
                    .arg(marcas.join(u',')),
                ids);
            if (!r.ok())
                return Status::failureOf(r);
        }
    } else {
        auto imp0 = Importe::fromVariant(e.primera().value(QStringLiteral("Imp0")), Importe());
        if (!imp0.ok())
            return Status::failureOf(imp0);
        e.importeSlot = *imp0;
    }
    auto tipo = tipoPrimerPago(e);
    if (!tipo.ok())
        return Status::failureOf(tipo);
    // Set after the sums, for totales and the blocks behind it.
    e.tipoPago = *tipo;
    return {};
}

// Totals for prices that hold their tax. total comes in with any club discount already taken off
// and goes out reduced by the percentage where that applies; the caller stores it as the total to
// pay.
Status totalesFactor(Estado &e, Importe &total)
{
    DispositivoPagina &d = *e.d;
    const double f = e.factor;
    const QString imp = terminal::Param.cImpuesto;
    const QString moneda = terminal::cMonedaDpto;
    // The mask rounds to a whole number, so a factor of 1.1 shows as "10" in spite of the binary
    // remainder of 1.1 - 1.
    const QString tasa = nuevo::F((f - 1) * 100, "0");
    if (moneda == QLatin1String("PTA")) {
        const QString r = f == 1.18 ? QStringLiteral("18%") : QStringLiteral("8%");
        return texto(e,
            blancos(8) + QStringLiteral("Total Ptas ") + nuevo::A(imp + r, "I", 14)
                + QStringLiteral(" Inc:") + nuevo::A(nuevo::F(total, "#,0"), "D", 19));
    }
    // Another currency prints no totals and is no failure; total stays as it came.
    if (moneda != QLatin1String("EUR"))
        return {};
    if (f == 1.18)
        return texto(e,
            blancos(9) + QStringLiteral("Total Euros ")
                + nuevo::A(imp + QStringLiteral("18%"), "I", 10) + QStringLiteral(" Inc:")
                + nuevo::A(nuevo::F(total), "D", 16));
    Importe descuento;
    if (e.dto > 0) {
        // The percentage is taken from the net sum: 100.00 at 10 gives 10.00. The line that
        // follows still shows the total before this discount.
        descuento = e.totalNeto.multiplica(e.dto / 100, 2);
        if (Status st = FilaCuenta(e.hoja,
                { { tr("Total Euros ") + imp + tasa + QStringLiteral("%:"), 1.0 },
                    { nuevo::F(total), 9.0, "TD", true } });
            !st.ok())
            return st;
    } else {
        // Remembered so that the larger size can be undone; a 9.5 face grows to 11, since the
        // fraction is dropped before adding 2.
        const double normal = d.fuente().tamano;
        nuevo::Negrita(d, true);
        // The page's size, which a size of 0 or none leaves at its default, two points larger.
        nuevo::Tamano(d, std::floor(normal) + 2);
        const Status st
            = FilaCuenta(e.hoja, { { tr("Total € "), 0 }, { nuevo::F(total), 10.3, "I", true } });
        // Restored ahead of the status test, so a failed row does not leave the larger face on the
        // device.
        nuevo::Tamano(d, normal);
        if (!st.ok())
            return st;
        if (Status v = TextoCuenta(e.hoja, QString()); !v.ok())
            return v;
    }
    // After the enlarged total these heads are still bold, and bold is switched off before the
    // status is looked at. With a discount it was not switched on here, so the heads come out
    // plain.
    const Status heads = FilaCuenta(e.hoja, { { tr("Base"), 7.5 }, { tr("IVA"), 9.0, "I", true } });
    nuevo::Negrita(d, false);
    if (!heads.ok())
        return heads;
    // Kinds 2 and 3 get no discount row, and their total keeps the value it came with.
    if (e.tipoPago != 2 && e.tipoPago != 3 && e.dto > 0) {
        if (e.dtoClub.isZero()) {
            // The total the charge will take: the lines after their shares of the discount;
            // the discount shown is what leaves the base of the total above.
            auto lineas = LineasDescontadas(e.lineas.agrupadas, e.dto);
            if (!lineas.ok())
                return Status::failureOf(lineas);
            // Taken before total is replaced, because the discount shown is the difference of the
            // two bases. One line of 110.00 at factor 1.1 and 10 % off: the base before is 100.00,
            // the new total 99.00, its base 90.00, and the discount shown 10.00.
            const Importe antes = EntreFactor(total, f);
            total = std::accumulate(lineas->begin(), lineas->end(), Importe());
            descuento = antes - EntreFactor(total, f);
        } else if (!aCosteInvitacion(e)) {
            // Both discounts start again from the net sum, so the club's share already taken off
            // total is not deducted twice.
            total = TotalCuentaDescontada(e.totalNeto, e.dto, e.dtoClub, f);
        } else {
            total = (e.totalNeto - descuento).multiplica(f, 2);
        }
        if (Status st = FilaCuenta(e.hoja,
                { { trQ(QStringLiteral("Descuento ") + numeroPlano(e.dto) + QStringLiteral(" %:")),
                      1.0 },
                    { nuevo::F(descuento) + u'-', 6.0, "TD", true } });
            !st.ok())
            return st;
        if (Status st = FilaCuenta(e.hoja,
                { { tr("Base"), 7.5 }, { nuevo::F(EntreFactor(total, f)), 9.0, "TD", true } });
            !st.ok())
            return st;
    }
    // The tax is the total less the base and not a product of its own, so the two figures add up
    // to the total to the cent: 99.00 at 1.1 prints 90.00 and 9.00.
    const Importe base = EntreFactor(total, f);
    return FilaCuenta(e.hoja,
        { { imp + tasa + QStringLiteral("%:"), 0 }, { nuevo::F(base), 7.5 },
            { nuevo::F(total - base), 9.0 }, { nuevo::F(total), 10.5, "I", true } });
}

// Totals for prices without tax, with the factor as a rate. total goes out less the percentage
// discount but still without the tax, which enters only the printed figures.
Status totalesTasa(Estado &e, Importe &total)
{
    const double f = e.factor;
    const QString imp = terminal::Param.cImpuesto;
    const QString moneda = terminal::cMonedaDpto;
    // The rate as a percentage without trailing zeros: 0.1 gives "10" and 0.105 gives "10,5".
    const QString tasa = numeroPlano(f * 100);
    if (moneda == QLatin1String("PTA")) {
        const auto pts = [](Importe v) { return nuevo::A(nuevo::F(v, "#,0"), "D", 21); };
        for (const QString &t : { blancos(20) + QStringLiteral("Subtotal  :") + pts(total),
                 blancos(20) + nuevo::A(imp + QStringLiteral("8%"), "I", 14) + QStringLiteral(":")
                     + pts(total.multiplica(f, 2)),
                 blancos(20) + QStringLiteral("Total Pts.:") + pts(total.multiplica(f + 1, 2)) })
            if (Status st = texto(e, t); !st.ok())
                return st;
        return {};
    }
    if (moneda != QLatin1String("EUR"))
        return {};
    if (e.dto > 0) {
        const Importe descuento = total.multiplica(e.dto / 100, 2);
        // All later figures start from this reduced amount: 200.00 with 10 % off leaves 180.00,
        // and a rate of 0.1 then adds 18.00 to reach 198.00.
        total = total - descuento;
        if (Status st = FilaCuenta(e.hoja,
                { { QStringLiteral("Descuento ") + numeroPlano(e.dto) + QStringLiteral(" %"), 4.0 },
                    { nuevo::F(descuento) + u'-', 10.0, "TD", true } });
            !st.ok())
            return st;
    }
    // The tax as one text of 10 + 1 + 21 columns, for the rows that carry their figure inside the
    // text instead of at an x of its own.
    const QString ivaFijo = nuevo::A(imp + tasa + QStringLiteral("%"), "I", 10)
        + QStringLiteral(":") + nuevo::A(nuevo::F(total.multiplica(f, 2)), "D", 21);
    const QString conIva = nuevo::F(total.multiplica(f + 1, 2));
    // Kind 3 prints its three rows and returns, so neither lWostrin nor lRestPelmok changes them.
    if (e.tipoPago == 3) {
        if (Status st = FilaCuenta(e.hoja,
                { { blancos(20) + QStringLiteral("Subtotal  :"), 0 },
                    { nuevo::F(total), 9.0, "TD", true } });
            !st.ok())
            return st;
        Status st = f > 0.08 ? texto(e, blancos(20) + ivaFijo)
                             : FilaCuenta(e.hoja,
                                 { { blancos(20) + imp + tasa + QStringLiteral("%:"), 0 },
                                     { nuevo::F(total.multiplica(f, 2)), 9.0, "TD", true } });
        if (!st.ok())
            return st;
        // The rule is drawn straight on the device and does not add to the sheet's count.
        ImprimeLinea(*e.d, 0, TamanoLineaLaser(), 0.02);
        return FilaCuenta(e.hoja,
            { { blancos(20) + QStringLiteral("Total Euros.:"), 0 }, { conIva, 9.0, "TD", true } });
    }
    const bool pelmok = activo(terminal::Param.lRestPelmok);
    // Under lWostrin "1" the subtotal, the tax and the rule are left out and only the total row
    // follows.
    if (terminal::Param.lWostrin != QLatin1String("1")) {
        // With lRestPelmok the captions drop their leading blanks and start at 4.0 instead, and
        // the amounts move from 9.0 to 10.0.
        const double xc = pelmok ? 4.0 : 0, xa = pelmok ? 10.0 : 9.0;
        if (Status st = FilaCuenta(e.hoja,
                { { (pelmok ? QString() : blancos(25)) + QStringLiteral("Subtotal  :"), xc },
                    { nuevo::F(total), xa, "TD", true } });
            !st.ok())
            return st;
        Status st = f < 0
            ? texto(e, blancos(20) + ivaFijo)
            : FilaCuenta(e.hoja,
                { { (pelmok ? QString() : blancos(20)) + imp + tasa + QStringLiteral("%:"), xc },
                    { nuevo::F(total.multiplica(f, 2)), xa, "TD", true } });
        if (!st.ok())
            return st;
        ImprimeLinea(*e.d, 0, TamanoLineaLaser(), 0.02);
    }
    // A close puts caption and amount at fixed positions whatever lRestPelmok says; an open table
    // indents the caption with blanks.
    if (terminal::lLeeDeTemporal)
        return FilaCuenta(
            e.hoja, { { QStringLiteral("Total Euros.:"), 4.0 }, { conIva, 10.0, "TD", true } });
    return FilaCuenta(e.hoja,
        { { blancos(20) + QStringLiteral("Total Euros.:"), 0 },
            { conIva, pelmok ? 10.0 : 9.0, "TD", true, true } });
}

// The club discount and the totals in the form the VAT figure and the currency choose.
Status totales(Estado &e)
{
    // A factor of exactly 1 also takes the factor form, where base and total are equal and the tax
    // is 0.
    const bool factor = e.factor >= 1;
    Importe total = e.totalMesa;
    // In the rate form the amount comes off as it is: 50.00 less 5.00 leaves 45.00. For an
    // invitation at cost it is multiplied by the factor first, so 5.00 at 1.1 takes 5.50.
    // Otherwise the net sum is discounted with a percentage of 0, because totalesFactor deals with
    // the percentage itself.
    if (!e.dtoClub.isZero()) {
        if (Status st = texto(e,
                blancos(20) + QStringLiteral("Descuento :")
                    + nuevo::A(QStringLiteral(" -") + nuevo::F(e.dtoClub), "D", 21));
            !st.ok())
            return st;
        // The club's VAT goes on with the lines', once, as the charge puts it.
        total = !factor           ? total - e.dtoClub
            : aCosteInvitacion(e) ? total - e.dtoClub.multiplica(e.factor, 2)
                                  : TotalCuentaDescontada(e.totalNeto, 0, e.dtoClub, e.factor);
    }
    if (Status st = factor ? totalesFactor(e, total) : totalesTasa(e, total); !st.ok())
        return st;
    // Stored only after the totals are drawn without failure, ready for the payments block.
    e.totalPagar = total;
    return {};
}

// The slots as the page bill reads and adds them, with the pre-invoice's differences: in the
// factor form a room prints nothing and an invitation only its authorisation line, a first
// cash, card or discount slot nothing on a profile with a page length; no blank line after
// them; the other services from the margin.
Status pagos(Estado &e)
{
    const QVariant fp0 = e.primera().value(QStringLiteral("Fp0"));
    // Starts from the first slot's method, with null as 0, so there is a value even before the
    // slots are read.
    e.ultimaForma = fp0.isNull() ? 0 : fp0.toInt();
    FormaPagosPagina forma;
    forma.leeBlentaFactura = false;
    forma.primerCobroConLongitud = false;
    forma.lineaHabitacionFactor = false;
    forma.invitacionCompletaFactor = false;
    forma.xCobroTasa = 8.0;
    forma.blancoTrasSlots = false;
    forma.blancosOtrosServicios = 0;
    return DibujaPagosEstado(e, forma);
}

// The pre-invoice's own lines of the closing steps it lays out differently.
QStringList propinas(const CierrePagina &)
{
    return { blancos(40) + QStringLiteral("Tips:______") };
}

// Gives ten lines in either case: without lFirma or lYevro the room field is replaced by an empty
// line, so the rows below keep their place.
QStringList firmaPreticket(const CierrePagina &)
{
    const QString raya(34, u'_');
    const bool habitacion = activo(terminal::Param.lFirma) || activo(terminal::Param.lYevro);
    return { blancos(8) + QStringLiteral("Nombre y Apellido / Name and Surname"), QString(),
        blancos(8) + raya, QString(), blancos(8) + QStringLiteral("Firma / Signature"),
        habitacion ? blancos(40) + QStringLiteral("Room/Hab:_____") : QString(), QString(),
        QString(), blancos(8) + raya, QString() };
}

QStringList formularioFenko(const CierrePagina &)
{
    const QString linea(25, QChar(196));
    return { QString(),
        blancos(3) + QStringLiteral("Nombre/Name:___________________________________"),
        blancos(6) + QChar(218) + linea + QChar(191), QString(),
        blancos(40) + QStringLiteral("Hab:_____"), QString(), QString(),
        blancos(6) + QChar(192) + linea + QChar(217) };
}

QStringList firmas(const CierrePagina &c)
{
    const auto &P = terminal::Param;
    QStringList l;
    // The lines print for a bill with a guest or when PreFactura is anything but "0". That test is
    // on the literal text and does not go through activo.
    if (P.lFenko != QLatin1String("1")
        && !(c.nombreHuesped.isEmpty() && P.PreFactura == QLatin1String("0"))) {
        const QString raya(18, u'_');
        if (activo(P.lKestova))
            l << blancos(5) + QStringLiteral("Hab: ")
                    + c.primera->value(QStringLiteral("Habitacion")).toString()
                    + QStringLiteral(" - ") + c.nombreHuesped;
        l << blancos(6) + raya << QString() << blancos(45) + QStringLiteral("Hab:_____")
          << QString() << blancos(6) + raya;
    }
    // Added even when no signature lines were, so the list is not empty and the blank row remains.
    l << QString();
    return l;
}

// The closing lines: the page bill's, with a rule under the donation and the pre-invoice's
// room, tips and signature lines.
Status pie(Estado &e)
{
    FormaCierrePagina forma;
    forma.leeBlentaFactura = false;
    forma.reglaBajoDonativo = true;
    forma.blancosHabitacion = 0;
    // These four take a CierrePagina even where they ignore it, because the fields they are
    // assigned to share that form of call.
    forma.propinas = propinas;
    forma.firmaPreticket = firmaPreticket;
    forma.formularioFenko = formularioFenko;
    forma.firmas = firmas;
    return DibujaCierreEstado(e, forma);
}

// How a run ended without failing. SinLineas is a success with nothing drawn, not an error.
enum class Fin { Impresa, SinLineas };

// Runs one bill from start to end. The profile gives the VAT figure, the numbering fills e.lineas,
// the pending slot is stored, and only then is the sheet opened and drawn. Any failure leaves at
// once with its status; what was numbered or stored before it is not undone here.
Result<Fin> corrida(Estado &e, const QString &impresora)
{
    using R = Result<Fin>;
    LlamadaPrefacturaLaser &ll = e.ll;
    auto iva = PerfilCuentaPagina(ll.IdDepartamento, ll.venta.codDpto, impresora);
    if (!iva.ok())
        return R::failureOf(iva);
    e.factor = *iva;
    e.moneda = MonedaDepartamento(terminal::cMonedaDpto);

    const OrigenPreticket o = OrigenCuentaLaser(ll.IdDepartamento, ll.Mesa);
    const bool prefactura = activo(terminal::Param.PreFactura);
    Numeracion num;
    num.contadorDpto = ll.venta.codDpto;
    num.camarero = ll.Camarero;
    // Both conditions are needed: outside pre-invoice mode lEsAlbaran does not ask for a delivery
    // note number.
    num.albaran = prefactura && terminal::lEsAlbaran;
    // A delivery note takes its number only in a close.
    num.sinAlbaran = !terminal::lLeeDeTemporal;
    num.invitacion = prefactura;
    auto numerado = NumeraPreticket(terminal::ConexionBD(), o, num, e.lineas);
    if (!numerado.ok())
        return R::failureOf(numerado);
    // Tested after the numbering, since that call is what fills the rows, and before the first use
    // of primera().
    if (e.lineas.filas.empty())
        return Fin::SinLineas;
    e.esAlbaran = numerado->esAlbaran;
    e.tiquet = numerado->tiquet;
    e.albaran = numerado->albaran;
    // The delivery note number moves in opposite directions: a pre-invoice publishes the one just
    // given to the global, any other bill takes the one already there.
    if (prefactura) {
        e.invitacion = numerado->invitacion;
        terminal::nAlbaran = e.albaran;
    } else {
        e.albaran = terminal::nAlbaran;
    }
    // A delivery note or an invitation leaves the current ticket number of the terminal as it was.
    if (!numerado->esAlbaran && !numerado->esInvitacion)
        terminal::nTiquetActual = e.tiquet;

    auto club = Importe::fromVariant(e.primera().value(QStringLiteral("DtoClub")), Importe());
    if (!club.ok())
        return R::failureOf(club);
    e.dtoClub = *club;
    e.comensales = e.primera().value(QStringLiteral("Comensales")).toInt();
    e.dto = e.primera().value(QStringLiteral("Dto")).toDouble();
    // The pending slot, after the numbering's commit, on the rows it read.
    Importe neto;
    // Each line is rounded and then netted: 3 units at 2.75 make 8.25, which a factor of 1.1 turns
    // into 7.50. The lines' own prices are used here; costs come in later, in lineasMesa.
    for (const LineaAgrupada &l : e.lineas.agrupadas)
        neto += netoLinea(e, l.importe.multiplica(l.sumaUnidades).redondea(2));
    // Stays 0 unless lInviCoste is on, which also spares the lookup of the payment method.
    int tipoFp0 = 0;
    if (activo(terminal::Param.lInviCoste)) {
        auto tipo = tipoPrimerPago(e);
        if (!tipo.ok())
            return R::failureOf(tipo);
        tipoFp0 = *tipo;
    }
    // The club discount is deducted as a net amount from a net sum. A failure here returns before
    // any page has been opened.
    if (Status st = PendienteCuentaLaser(
            e.lineas, neto - e.dtoClub, tipoFp0, ll.origen, ll.venta.codDpto, ll.refrescaMesas);
        !st.ok())
        return R::failureOf(st);

    if (Status st = AbreHojaCuenta(e.hoja, ll.abrePagina, impresora); !st.ok())
        return R::failureOf(st);
    DispositivoPagina &d = *e.hoja.d;
    // Set before the blocks run, because they reach the device through this pointer without
    // testing it.
    e.d = &d;
    // The order follows what the blocks need: totales uses the sums and the kind from lineasMesa,
    // and pagos comes after totales has fixed the total to pay.
    if (Status st = DibujaBloquesCuenta<Estado>(d, e,
            { { cabecera, "Cabecera" }, { lineasMesa, "Líneas" }, { totales, "Totales" },
                { pagos, "Pagos" }, { pie, "Pie" } });
        !st.ok())
        return R::failureOf(st);
    // The toggle cancels the paper only; a close's pre-invoice never reaches the printer.
    if (Status st = TerminaDocumentoCuenta(d, ll.venta.noImpresion || terminal::lLeeDeTemporal);
        !st.ok())
        return R::failureOf(st);
    return Fin::Impresa;
}

} // namespace

Status ImprimePrefacturaLaser(LlamadaPrefacturaLaser &ll)
{
    // The second-printer toggle takes the department's selector 1 here.
    return CorreCuentaLaser(ll, 1, [&ll](const QString &impresora) {
        // Built inside the lambda, so each call starts with sums of zero and no sheet.
        Estado e { ll };
        const Result<Fin> fin = corrida(e, impresora);
        // The kind of ending is dropped: a table without lines reports success just as a printed
        // one does.
        return fin.ok() ? Status() : Status::failureOf(fin);
    });
}

} // namespace kuz::printing::bill
