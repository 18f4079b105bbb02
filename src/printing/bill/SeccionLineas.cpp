/*
 * Prints the item lines of a bill and adds up its totals on the way. EscribeLineasPreticket serves
 * the default bill and EscribeLineasFiscalesPreticket the fiscal one, which first numbers it and
 * loads its rates; both end in escribeItems, which chooses the form of each line. For a split
 * table, LeeEscoteParte reads the divided table's rows and shares the part's stored amount over
 * them, and EscribeFilasEscote hands them to the caller's own line format. RecorreLineasCuenta
 * walks the same grouped lines for callers that bring a different layout.
 */
#include "printing/bill/SeccionLineas.h"

#include "common/Texto.h"
#include "common/Traduce.h"
#include "data/cobro/RepartoDivision.h"
#include "data/cobro/RepartoImporte.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "data/tira/Totales.h"
#include "printing/bill/CalculosPago.h"
#include "printing/bill/CalculosPreticket.h"
#include "printing/bill/ComunPreticket.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

#include <numeric>

namespace kuz::printing::bill {

namespace {

// A split row is 3 + 1 + 32 + 2 + 6 + 1 + 7 = 52 columns wide; an item with its quantity in 4
// columns takes 53.
constexpr int kDescripcion = 32;

QString traduce(QString texto)
{
    return common::Traduce(texto, terminal::lIdiomaActual);
}

// A number right-aligned in `ancho` columns, cut when longer.
QString campo(const QString &texto, int ancho)
{
    return common::AjustaCampo(texto, QStringLiteral("D"), ancho, QChar(u' '));
}

QString importe(Importe valor, int ancho)
{
    return campo(FormatoMascara(valor, QStringLiteral("0.00")), ancho);
}

// The quantity as the terminal writes it: a fraction shows a comma. Fifteen digits, so that a
// sum such as 0.1 + 0.2 + 0.7 counts as whole.
bool entera(double unidades)
{
    // QString::number writes a point whatever the locale, so the test does not depend on how the
    // ticket shows decimals.
    return !QString::number(unidades, 'g', 15).contains(u'.');
}

// Exactly 32 characters (or at its own length): the line's own description or the product's.
Result<QString> descripcion(const QVariant &desc, int categoria, int codigo, bool propia = false)
{
    // Only a null description goes to the product table; an empty one is kept and prints as
    // blanks.
    QString texto;
    if (!desc.isNull())
        texto = desc.toString();
    else {
        auto r = data::DescripcionProducto(categoria, codigo);
        if (!r.ok())
            return r;
        texto = *r;
    }
    return propia ? texto : texto.leftJustified(kDescripcion, u' ', true);
}

Result<QString> tamano(int modo)
{
    auto r = TrabajoTexto::size(modo);
    if (!r.ok())
        return Result<QString>::failureOf(r);
    // Latin-1 turns each byte into one character, so the size code can be joined to the line's
    // text and pass through the same conversion.
    return QString::fromLatin1(*r);
}

// Each heading goes to the translation as one text with its padding, so changing the spaces also
// changes the text that is looked up.
void cabecera(Preticket &p)
{
    auto &t = p.trabajo;
    const QByteArray regla = raya();
    t.linea(regla);
    const QString blancos(10, u' ');
    if (terminal::activo(terminal::Param.lImpH5000))
        t.linea(QByteArray(5, ' ')
            + t.oem(traduce(QStringLiteral("Uni  Descripción           ") + blancos
                + QStringLiteral("P/U    Eur."))));
    else
        t.linea(t.oem(traduce(QStringLiteral("Uni  Descripción                ") + blancos
            + QStringLiteral("P/U    Eur."))));
    t.linea(regla);
}

// Lists the divided table's rows for information: nothing here touches the totals in p. The
// closing short rule sets them apart from the part's own items.
Status escote(Preticket &p)
{
    auto &t = p.trabajo;
    auto escote = EscribeFilasEscote(p, [&](const FilaEscote &f) {
        const QString cantidad = FormatoMascara(
            f.unidades, entera(f.unidades) ? QStringLiteral("#0") : QStringLiteral("0.00"));
        t.linea(t.oem(campo(cantidad, 3) + u' ' + f.descripcion + QStringLiteral("  ")
            + importe(f.precio, 6) + u' ' + importe(f.importe, 7)));
        // True lets EscribeFilasEscote add the row's attribute line below it.
        return true;
    });
    if (!escote.ok())
        return Status::failureOf(escote);
    // The part's share of the table's discount: the rows already carry it, so it reads as
    // included and unsigned, not as one more reduction.
    if (!escote->descuento.isZero())
        t.linea(t.oem(QString(4, u' ')
            + traduce(QStringLiteral("Descuento incluido")).leftJustified(kDescripcion, u' ', true)
            + QStringLiteral("  ") + blancos(7) + importe(escote->descuento, 7)));
    t.linea(blancos(10) + raya(20));
    return {};
}

// What one grouped line needs besides its row.
struct Linea
{
    // A reference into p.lineas.agrupadas: a Linea is good for one pass of the loop and must not
    // outlive its row.
    const LineaAgrupada &g;
    QString desc;
    QString unidades4; // "#0" in 4 columns
    QString precio; // the unit price in 6
    QString total; // the amount in 7
};

// The amount comes as a separate argument so that a discounted one can stand in for l.total while
// the unit price stays the same.
QString normal(const Linea &l, const QString &totalTexto)
{
    return l.unidades4 + u' ' + l.desc + QStringLiteral("  ") + l.precio + u' ' + totalTexto;
}

// How the items are formed: the default bill's, or the fiscal variant's plain ones.
struct FormaItems
{
    bool cursos = true; // course lines where the terminal orders by course
    bool resaltado = true; // the product's highlight flag is asked
    bool motivo = true; // an invitation is followed by its reason
    bool descripcionPropia = false; // the description at its own length
};

// Writes the items and adds each one to nTotalNeto and nTotalPreticket, including those that print
// nothing. Both sums continue from the values p brings. The form of a line is the first that
// matches in the chain of tests below, so their order is part of the result.
Status escribeItems(Preticket &p, const FormaItems &forma)
{
    auto &t = p.trabajo;
    int ordenActual = 0;
    const bool estrecha = terminal::activo(terminal::Param.lImpH5000);
    const bool inviCoste = terminal::activo(terminal::Param.lInviCoste);
    const bool invitacionSinIva = terminal::activo(terminal::Param.lInvitacionSinIva);
    const bool botonInvi = terminal::activo(terminal::Param.lBotonInvi);
    const bool noImprimirPrecio0 = terminal::Param.lNoImprimirPrecio0 == QLatin1String("1");
    // The staging copy has no courses.
    const bool cursos = forma.cursos && terminal::Param.lPonOrdenPlatosxArticulo != 0 && !p.staging;
    // Counted on the grouped lines: three coffees grouped into one line make a bill of one line.
    const bool unaLinea = p.lineas.agrupadas.size() == 1;
    const Importe totalMesa = p.staging ? p.cobro.total : p.venta.total;

    // At cost holds for the whole bill: the payment method of the first row decides, and it is
    // stored in p with its type. With lInviCoste off neither field is touched.
    bool aCoste = false;
    if (inviCoste && !p.lineas.agrupadas.empty()) {
        p.nFormaPago = p.primera().value(QStringLiteral("Fp0")).toInt();
        auto tipo = data::TipoFormaPago(p.nFormaPago, p.venta.codDpto);
        if (!tipo.ok())
            return Status::failureOf(tipo);
        p.nTipoPago = *tipo;
        aCoste = p.nTipoPago == data::Invitacion;
    }

    // Read before the first item, so percentages that cannot be read stop the bill with no item
    // written.
    const auto pct = PorcentajesComidaBebida(p.cobro.captionComida, p.cobro.captionBebida);
    if (!pct.ok())
        return Status::failureOf(pct);

    // Under a discount each line prints its amount after its share of it, worked out on the
    // total as the charge takes it, so that the lines add up to the total the bill prints.
    std::vector<Importe> descontadas;
    // Left empty when no discount applies, which a total of zero could not tell apart from a bill
    // discounted to nothing.
    p.nTotalDescontado.reset();
    p.nTotalBruto = {};
    if ((p.dto > 0 || !p.dtoClub.isZero()) && !aCoste) {
        // The gross sum is taken before any discount: 2 units at 3,50 and 1 at 1,20 give 8,20.
        for (const LineaAgrupada &g : p.lineas.agrupadas)
            p.nTotalBruto += ImporteLinea(g.importe, g.sumaUnidades);
        auto cuenta = LineasCuentaDescontada(
            p.lineas.agrupadas, p.dto, p.dtoClub, p.nFactorIva, pct->comida, pct->bebida);
        if (!cuenta.ok())
            return Status::failureOf(cuenta);
        descontadas = cuenta->lineas;
        p.nTotalDescontado = cuenta->total;
    }
    size_t indice = 0;
    for (const LineaAgrupada &g : p.lineas.agrupadas) {
        auto desc = descripcion(g.desc, g.categoria, g.codigo, forma.descripcionPropia);
        if (!desc.ok())
            return Status::failureOf(desc);

        // A heading is due when the course changes from the line before, so the lines must come
        // sorted by course. Courses 0, 1, 1, 2 give two headings, before the first 1 and before
        // the 2; the counter starts at 0, so course 0 at the top has none.
        if (cursos && g.primero != ordenActual)
            t.linea(TrabajoTexto::textoCargado(
                traduce(QStringLiteral("*******  Orden:")) + QString::number(g.primero)));

        // Cost and free-price flag are asked only for a bill at cost; otherwise BaseNetaLinea gets
        // the default values.
        ProductoCoste producto;
        if (aCoste) {
            auto coste = data::CosteCopaProducto(g.categoria, g.codigo);
            if (!coste.ok())
                return Status::failureOf(coste);
            producto.coste = *coste;
            auto libre = data::EsPrecioLibre(g.categoria, g.codigo);
            if (!libre.ok())
                return Status::failureOf(libre);
            producto.precioLibre = *libre;
        }
        // The base is added before the form is chosen, so an item that is not printed still counts
        // in the net total.
        const BaseLinea base = BaseNetaLinea(
            g.importe, g.sumaUnidades, p.nFactorIva, aCoste, invitacionSinIva, producto);
        p.nTotalNeto += base.neto;

        // descontadas runs parallel to the grouped lines, so the index moves here, ahead of every
        // branch. A zero amount makes the branches below print the line without a discounted one.
        const Importe importeDto = descontadas.empty() ? Importe() : descontadas[indice];
        ++indice;

        Linea l { g, *desc, campo(FormatoMascara(g.sumaUnidades, QStringLiteral("#0")), 4),
            importe(g.importe, 6), importe(ImporteLinea(g.importe, g.sumaUnidades), 7) };
        const auto resalta = [&]() { return data::ProductoResaltaTicket(g.categoria, g.codigo); };
        const auto escribeNormal = [&]() { t.linea(t.oem(normal(l, l.total))); };
        // Both size codes are obtained before the line is written, so a failure cannot leave the
        // printer in large type.
        const auto escribeResaltada = [&]() -> Status {
            auto grande = tamano(33);
            if (!grande.ok())
                return Status::failureOf(grande);
            auto uno = tamano(1);
            if (!uno.ok())
                return Status::failureOf(uno);
            t.linea(t.oem(campo(*grande + FormatoMascara(g.sumaUnidades, QStringLiteral("#0")), 4)
                + u' ' + l.desc + QStringLiteral("  ") + l.precio + u' ' + l.total + *uno));
            return {};
        };
        // Highlighted when the product asks for it, else the normal form.
        const auto escribeProducto = [&]() -> Status {
            // The product is asked about its highlight only when this form uses it, which spares
            // the fiscal bill that lookup.
            if (forma.resaltado) {
                auto r = resalta();
                if (!r.ok())
                    return Status::failureOf(r);
                if (*r)
                    return escribeResaltada();
            }
            escribeNormal();
            return {};
        };
        const auto escribeInvitacion = [&]() {
            // The 14 columns of the word are those of price, space and amount (6 + 1 + 7), which
            // keeps the right edge in line.
            t.linea(t.oem(l.unidades4 + u' ' + l.desc + QStringLiteral("  ")
                + campo(QStringLiteral("INVITACION"), 14)));
            if (forma.motivo)
                t.linea(TrabajoTexto::textoCargado(
                    QString(4, u' ') + u'*' + g.motivoInvitacion.toString() + u'*'));
        };
        // Price and amount are both the cost from BaseNetaLinea; the sale price does not appear.
        // The caller gives the quantity's width because a fractional line uses 3 columns and a
        // whole one 4.
        const auto escribeCoste = [&](int anchoUnidades) {
            t.linea(t.oem(campo(FormatoMascara(g.sumaUnidades, QStringLiteral("#0")), anchoUnidades)
                + u' ' + l.desc + QStringLiteral("  ") + importe(base.coste, 6) + u' '
                + importe(ImporteLinea(base.coste, g.sumaUnidades), 7)));
        };
        // The charge type alone is not enough: with lBotonInvi off, an item marked "I" prints like
        // any other.
        const bool invitacion = g.tipoCargo == QLatin1String("I") && botonInvi;
        const bool cero = g.sumaUnidades == 0;

        // Fractions are taken first because the forms below write the quantity with the mask "#0",
        // which has no decimals.
        if (!entera(g.sumaUnidades)) {
            if (aCoste)
                escribeCoste(3);
            else
                t.linea(t.oem(campo(FormatoMascara(g.sumaUnidades, QStringLiteral("0.00")), 3)
                    + u' ' + l.desc + QStringLiteral("  ") + l.precio + u' ' + l.total));
        } else if (estrecha) {
            // The description is cut to 25 characters, which brings the row to 4 + 1 + 25 + 2 + 6
            // + 1 + 7 = 46 columns.
            t.linea(t.oem(l.unidades4 + u' ' + l.desc.left(25) + QStringLiteral("  ") + l.precio
                + u' ' + l.total));
        } else if (aCoste) {
            escribeCoste(4);
        } else if (cero) {
            // Units that cancel out, such as 2 and -2, leave the item off the bill, unless the
            // table's total is zero as well.
            if (totalMesa.isZero())
                escribeNormal();
        } else if (unaLinea) {
            // The only line of a bill skips the tests for price zero, invitation and hidden
            // product, so the bill does not come out without it.
            if (!importeDto.isZero())
                t.linea(t.oem(normal(l, importe(importeDto, 7))));
            else {
                if (const Status s = escribeProducto(); !s.ok())
                    return s;
            }
        } else if (noImprimirPrecio0 && g.importe.isZero()) {
            // With lNoImprimirPrecio0 on, an item at price zero is dropped, except an invitation,
            // which keeps its line.
            if (invitacion)
                escribeInvitacion();
        } else if (invitacion) {
            escribeInvitacion();
        } else if (g.noAplicaDto == 0 && !importeDto.isZero()) {
            // A discounted line goes straight to the normal form, without asking for highlight or
            // hiding.
            t.linea(t.oem(normal(l, importe(importeDto, 7))));
        } else {
            // A hidden product loses its line but not its amount, which is added below like the
            // others.
            auto oculto = data::ProductoNoImprimir(g.categoria, g.codigo);
            if (!oculto.ok())
                return Status::failureOf(oculto);
            if (!*oculto) {
                if (const Status s = escribeProducto(); !s.ok())
                    return s;
            }
        }

        // The sum is rounded after each item, not once at the end. Three items of 0.3333 units at
        // 10,00 go 3,33, 6,66, 9,99, where a single final rounding would give 10,00. The price is
        // the one before discount; the discounted total is kept apart in nTotalDescontado.
        p.nTotalPreticket = aCoste
            ? (p.nTotalPreticket + base.coste.multiplica(g.sumaUnidades)).redondea(2)
            : (p.nTotalPreticket + g.importe.multiplica(g.sumaUnidades)).redondea(2);
        if (cursos)
            ordenActual = g.primero;
    }
    return {};
}

} // namespace

Status EscribeLineasPreticket(Preticket &p)
{
    cabecera(p);
    // escribeItems only adds to the net total, so it has to start from zero here.
    p.nTotalNeto = {};
    if (p.escote) {
        const Status s = escote(p);
        if (!s.ok())
            return s;
    }
    if (const Status s = escribeItems(p, {}); !s.ok())
        return s;
    p.trabajo.linea(raya());
    return {};
}

// The order is fixed: number, rates, ungrouped items, print. Neither heading nor closing rule is
// written here, only the items.
Status EscribeLineasFiscalesPreticket(Preticket &p)
{
    OrigenPreticket origen;
    origen.departamento = p.nDpto;
    origen.mesa = p.cCodMesa;
    Numeracion num;
    num.contadorDpto = p.venta.codDpto;
    num.porMesa = terminal::activo(terminal::Param.PreFactura);
    num.soloNumero = true;
    // NumeraPreticket is handed p.lineas, and everything below works on the rows found there after
    // the call.
    const auto numero = NumeraPreticket(terminal::ConexionBD(), origen, num, p.lineas);
    if (!numero.ok())
        return Status::failureOf(numero);
    // With no rows the call ends well, with nothing printed and the terminal's current numbers
    // untouched.
    if (p.lineas.filas.empty())
        return {};
    // The terminal's numbers follow the kind of document: a delivery note sets nAlbaran alone, a
    // ticket sets nTiquetActual and, with PreFactura on, clears nAlbaran. p receives both numbers
    // either way.
    p.albaran = numero->esAlbaran;
    if (p.albaran) {
        terminal::nAlbaran = numero->albaran;
    } else {
        terminal::nTiquetActual = numero->tiquet;
        if (terminal::activo(terminal::Param.PreFactura))
            terminal::nAlbaran = 0;
    }
    p.nNumeroTiquet = numero->tiquet;
    p.nAlbaran = numero->albaran;

    const auto iva = data::DevuelveIva(p.nDpto, false);
    if (!iva.ok())
        return Status::failureOf(iva);
    // The VAT factor and both discounts must be in p before escribeItems, which works out each
    // base and discounted amount from them.
    p.nFactorIva = *iva;
    const QSqlRecord &f = p.primera();
    auto club = Importe::fromVariant(f.value(QStringLiteral("DtoClub")), Importe());
    if (!club.ok())
        return Status::failureOf(club);
    p.dtoClub = *club;
    p.dto = f.value(QStringLiteral("Dto")).toDouble();
    // Makes escribeItems take the table's total from p.venta and not from the charge.
    p.staging = false;
    auto items = LineasSinAgrupar(p.lineas.filas);
    if (!items.ok())
        return Status::failureOf(items);
    // One entry per row replaces the grouped lines in p, so code that reads them afterwards sees
    // the ungrouped ones.
    p.lineas.agrupadas = std::move(*items);
    FormaItems forma;
    forma.cursos = false;
    forma.resaltado = false;
    forma.motivo = false;
    forma.descripcionPropia = true;
    return escribeItems(p, forma);
}

// LeeEscoteParte and DescuentoEscote read these columns by position (0 to 7), so a column added or
// moved here must be followed there. The table number is bound as text.
Result<platform::Rows> LeeEscote(int dpto, int mesaEscote)
{
    return terminal::ConexionBD().query(
        QStringLiteral("SELECT \"Desc\", Categoria, Codigo, Unidades, Importe, Atributo, "
                       "CobroDivision, DtoDivision FROM Escote WHERE Departamento = ? AND Mesa = ? "
                       "ORDER BY Secuencia, ID"),
        { dpto, QString::number(mesaEscote) });
}

namespace {

// What each of the split's rows prints on a part's bill whose lines are `parte`, given each
// row's units times its price (`brutos`): the part's stored amount (its food, drink and other as
// the split kept them on its lines) shared over the rows by those amounts, to the cent, in whole
// units when `enteros` or when the part was split in pesetas, so that the rows add up to what the
// part is charged (10,00 in 3: 3,34, 3,33, 3,33). A part whose lines kept nothing prints each
// row's units times its price.
Result<std::vector<Importe>> ImportesEscote(
    std::vector<Importe> brutos, const std::vector<QSqlRecord> &parte, bool enteros)
{
    using R = Result<std::vector<Importe>>;
    // The optional tells a part that stored nothing from one that stored zero: the first keeps the
    // rows' own amounts, the second shares out zero.
    std::optional<data::ParteCobro> guardada;
    for (const QSqlRecord &l : parte)
        if (const Status st = data::SumaParteGuardada(guardada,
                l.value(QStringLiteral("BaseParte")), l.value(QStringLiteral("ComidaParte")),
                l.value(QStringLiteral("BebidaParte")), l.value(QStringLiteral("OtrosParte")));
            !st.ok())
            return R::failureOf(st);
    // Past this point parte has at least one line, since only the loop over it can fill guardada;
    // that is what makes front() valid below.
    if (!guardada || brutos.empty())
        return brutos;
    // A part split in pesetas was shared in whole units; so are its rows.
    enteros = enteros || parte.front().value(QStringLiteral("Moneda")).toString() == u"PTA";
    // Whole units are shared as the hundredths of a hundredth of the amount.
    const Importe total = enteros ? guardada->total().divide(100, 2) : guardada->total();
    // The rows' gross amounts are the weights. In whole units, 1000 over three equal rows is
    // shared as 10,00 into 3,34, 3,33 and 3,33, and multiplying by 100 gives 334, 333 and 333,
    // which still add up to 1000.
    std::vector<Importe> r = data::RepartoImporte(total, brutos);
    if (enteros)
        for (Importe &x : r)
            x = x.multiplica(100);
    return r;
}

} // namespace

// Builds the rows in two steps, because a row's amount depends on all the others: first texts,
// units and prices, then the shared amounts. The part's discount is worked out last. Any failure
// gives back no rows at all.
Result<EscoteParte> LeeEscoteParte(
    int dpto, int mesaEscote, const LineasPreticket &parte, bool enteros)
{
    using R = Result<EscoteParte>;
    auto filas = LeeEscote(dpto, mesaEscote);
    if (!filas.ok())
        return R::failureOf(filas);
    EscoteParte e;
    std::vector<Importe> brutos;
    for (const QSqlRecord &f : *filas) {
        FilaEscote fila;
        auto texto = descripcion(f.value(0), f.value(1).toInt(), f.value(2).toInt(), true);
        if (!texto.ok())
            return R::failureOf(texto);
        // The full text is kept beside the 32-column one, so a caller with another width can do
        // its own cutting.
        fila.texto = *texto;
        fila.descripcion = fila.texto.leftJustified(kDescripcion, u' ', true);
        fila.unidades = f.value(3).toDouble();
        auto precio = Importe::fromVariant(f.value(4), Importe());
        if (!precio.ok())
            return R::failureOf(precio);
        fila.precio = *precio;
        fila.atributo = f.value(5).toString();
        // brutos and e.filas grow together, one entry per row, so the same index names the same
        // row when the amounts are assigned.
        brutos.push_back(ImporteLinea(fila.precio, fila.unidades));
        e.filas.push_back(std::move(fila));
    }
    auto importes = ImportesEscote(std::move(brutos), parte.filas, enteros);
    if (!importes.ok())
        return R::failureOf(importes);
    for (size_t i = 0; i < e.filas.size(); ++i)
        e.filas[i].importe = importes->at(i);
    auto dto = DescuentoEscote(*filas, parte);
    if (!dto.ok())
        return R::failureOf(dto);
    e.descuento = *dto;
    return e;
}

// The caller's function writes the row, and its answer says whether the attribute line follows.
// All rows are read before the first is written, so a failed read prints none of them. The part
// comes back so that the caller can also show its discount.
Result<EscoteParte> EscribeFilasEscote(
    Preticket &p, const std::function<bool(const FilaEscote &)> &linea, bool enteros)
{
    auto escote = LeeEscoteParte(p.venta.codDpto, p.mesaEscote, p.lineas, enteros);
    if (!escote.ok())
        return escote;
    TrabajoTexto &j = p.trabajo;
    // The function is called first in the condition, so a row without an attribute is still
    // written.
    for (const FilaEscote &f : escote->filas)
        if (linea(f) && !f.atributo.isEmpty())
            j.linea(j.oem(QStringLiteral("    ")
                + f.atributo.left(kDescripcion).leftJustified(kDescripcion, u' ')));
    return escote;
}

// Prefers what the split stored: the DescuentoParte values are added up, skipping nulls, so 1,20,
// null and 0,30 give 1,50. A stored zero counts as an answer and ends the search.
Result<Importe> DescuentoEscote(const platform::Rows &filas, const LineasPreticket &lineas)
{
    std::optional<Importe> guardado;
    for (const QSqlRecord &l : lineas.filas) {
        const QVariant v = l.value(QStringLiteral("DescuentoParte"));
        if (v.isNull())
            continue;
        auto dto = Importe::fromVariant(v, Importe());
        if (!dto.ok())
            return dto;
        guardado = guardado.value_or(Importe()) + *dto;
    }
    if (guardado)
        return *guardado;
    // With nothing stored, the discount is derived from the part's amount and the charge and
    // discount of the whole division. The loop returns in its first pass: one row is enough, and
    // without rows the discount is zero.
    const Importe parte = ImporteAgrupadas(lineas);
    for (const QSqlRecord &f : filas) {
        auto cobro = Importe::fromVariant(f.value(6), Importe());
        if (!cobro.ok())
            return cobro;
        auto dto = Importe::fromVariant(f.value(7), Importe());
        if (!dto.ok())
            return dto;
        return data::DescuentoDeParte(*dto, parte, *cobro);
    }
    return Importe();
}

// Uses the unit prices before any discount, line by line, as the gross total of escribeItems does.
Importe ImporteAgrupadas(const LineasPreticket &lineas)
{
    Importe total;
    for (const LineaAgrupada &g : lineas.agrupadas)
        total += ImporteLinea(g.importe, g.sumaUnidades);
    return total;
}

// Gives each grouped line to forma with its description and, at cost, its cost price. tipoPago is
// both input and result: it keeps the caller's value until a type is given in lectura or read
// here.
Status RecorreLineasCuenta(const Preticket &p, const LecturaLineasCuenta &lectura, int &tipoPago,
    const std::function<Status(const LineaCuenta &)> &forma)
{
    const bool inviCoste = terminal::activo(terminal::Param.lInviCoste);
    // Decides what a failed lookup does: with a handler in lectura it is reported under its name
    // and the walk goes on; without one the caller returns the failure.
    const auto sigue = [&](const char *paso, const QString &error) {
        if (!lectura.sigue)
            return false;
        lectura.sigue(QString::fromLatin1(paso), error);
        return true;
    };
    bool tipoLeido = lectura.tipoPago.has_value();
    if (tipoLeido)
        tipoPago = *lectura.tipoPago;
    // One LineaCuenta serves the whole walk. After a tolerated failure the line goes out with the
    // description or cost of the line before, or with 32 blanks at the start. forma must copy
    // whatever it wants to keep.
    LineaCuenta c;
    c.descripcion = QString(32, u' ');
    for (const LineaAgrupada &l : p.lineas.agrupadas) {
        c.agrupada = &l;
        if (auto d = Descripcion32(l.desc, l.categoria, l.codigo); d.ok())
            c.descripcion = *d;
        else if (!sigue("DescripcionProducto", d.error()))
            return Status::failureOf(d);
        // The type is read once, at the first line that needs it. A tolerated failure leaves
        // tipoLeido false, so the next line tries again.
        if (inviCoste && !tipoLeido) {
            // The first row's method holds for every line.
            const int formaPago = p.primera().value(QStringLiteral("Fp0")).toInt();
            if (auto tipo = data::TipoFormaPago(formaPago, p.venta.codDpto); tipo.ok()) {
                tipoPago = *tipo;
                tipoLeido = true;
            } else if (!sigue("TipoFormaPago", tipo.error())) {
                return Status::failureOf(tipo);
            }
        }
        // The skip comes after the lookups above, so an unpriced line can still report a failure
        // or settle the payment type.
        if (l.sinPrecio && !lectura.conSinPrecio)
            continue;
        c.aCoste = inviCoste && tipoPago == 3;
        if (c.aCoste) {
            if (auto coste = data::CosteCopaProducto(l.categoria, l.codigo); coste.ok())
                c.coste = *coste;
            else if (!sigue("CosteCopaProducto", coste.error()))
                return Status::failureOf(coste);
        }
        // A failure of forma ends the walk even when lectura tolerates failed lookups.
        if (const Status st = forma(c); !st.ok())
            return st;
    }
    return {};
}

} // namespace kuz::printing::bill
