#include "printing/bill/PreticketComidaBebida.h"

#include "common/Texto.h"
#include "data/cobro/PartesComidaBebida.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "data/tira/Operaciones.h"
#include "printing/bill/ComunPreticket.h"
#include "printing/bill/ImprimePreticket.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

namespace kuz::printing::bill {

using platform::Importe;
using platform::Status;

namespace {

using M = MonedaComprimido;

// A step that could not run leaves its values as they were and one error row; the bill goes on.
void anota(const PreticketSoloPago &p, const QString &paso, const QString &error)
{
    if (const Status log
        = data::registraErrorOperacion(terminal::ConexionBD(), QStringLiteral("IMPRESION"),
            paso + QStringLiteral(": ") + error, p.nTiquet, p.nAlbaran);
        !log.ok())
        qWarning("%s", qPrintable(log.error()));
}

QString F(Importe x, const char *m)
{
    return FormatoMascara(x, QString::fromLatin1(m));
}

QString F(double x, const char *m)
{
    return FormatoMascara(x, QString::fromLatin1(m));
}

bool fraccion(double unidades)
{
    return common::TextoDeValor(QVariant(unidades)).contains(u',');
}

// The rule, the food subtotal for a food group while the food share is above 0 (the drink
// subtotal otherwise), and an empty line.
void subtotal(TrabajoTexto &j, int tipo, Importe comida, Importe bebida)
{
    const bool esComida = comida > Importe() && tipo == 0;
    j.linea(raya());
    j.linea(blancos(8) + traducido(esComida ? "SubTotal Comida:" : "SubTotal Bebida:")
        + TrabajoTexto::fit(TrabajoTexto::textoCargado(F(esComida ? comida : bebida, "0.00")),
            QStringLiteral("D"), 29));
    j.linea();
}

// The table's food and drink shares, from the rows this print read.
void partes(PreticketSoloPago &p, Importe &comida, Importe &bebida)
{
    auto lineas = data::LineasPartesDeFilas(terminal::ConexionBD(), p.lineas.filas);
    if (!lineas.ok()) {
        anota(p, QStringLiteral("Partes de comida y bebida"), lineas.error());
        return;
    }
    if (auto c = data::TotalComidaPantalla(*lineas, p.nDpto); c.ok())
        comida = *c;
    else
        anota(p, QStringLiteral("TotalComidaPantalla"), c.error());
    if (auto b = data::TotalBebidaPantalla(*lineas, p.nDpto); b.ok())
        bebida = *b;
    else
        anota(p, QStringLiteral("TotalBebidaPantalla"), b.error());
}

} // namespace

Status EscribeLineasComidaBebida(PreticketSoloPago &p)
{
    TrabajoTexto &j = p.trabajo;
    p.nBaseLineas = Importe();
    if (p.escote)
        if (const Status st = EscribeEscoteCuenta(p, true); !st.ok())
            anota(p, QStringLiteral("Escote"), st.error());

    Importe comida, bebida;
    partes(p, comida, bebida);
    const auto &grupos = p.lineas.agrupadas;
    if (grupos.empty())
        return {};
    int tipoActual = grupos.front().tipo;

    const bool inviCoste = terminal::activo(terminal::Param.lInviCoste);
    const bool sinIva = terminal::activo(terminal::Param.lInvitacionSinIva);
    const bool h5000 = terminal::activo(terminal::Param.lImpH5000);
    const bool botonInvi = terminal::activo(terminal::Param.lBotonInvi);
    const bool tIncluido = terminal::Param.lTIncluido == QLatin1String("1");
    const Importe totalMesa = p.staging ? p.cobro.total : p.venta.total;
    const double f = p.nFactorIva;
    QString desc = QString(32, u' ');
    for (const LineaAgrupada &l : grupos) {
        if (auto d = Descripcion32(l.desc, l.categoria, l.codigo); d.ok())
            desc = *d;
        else
            anota(p, QStringLiteral("DescripcionProducto"), d.error());
        if (inviCoste) {
            p.nFormaPago0 = p.primera().value(QStringLiteral("Fp0")).toInt();
            if (auto tipo = data::TipoFormaPago(p.nFormaPago0, p.venta.codDpto); tipo.ok())
                p.nTipoPago0 = *tipo;
            else
                anota(p, QStringLiteral("TipoFormaPago"), tipo.error());
        }
        if (l.tipo != tipoActual)
            subtotal(j, tipoActual, comida, bebida);
        tipoActual = l.tipo;
        if (l.sinPrecio && !tIncluido)
            continue;

        const double u = l.sumaUnidades;
        const Importe P = l.importe;
        const Importe UP = P.multiplica(u, 4);
        const bool aCoste = inviCoste && p.nTipoPago0 == 3;
        const auto coste = [&]() {
            if (auto c = data::CosteCopaProducto(l.categoria, l.codigo); c.ok())
                p.nCosteCopa = *c;
            else
                anota(p, QStringLiteral("CosteCopaProducto"), c.error());
        };
        if (f > 1) {
            if (p.moneda == M::Pesetas || (p.moneda == M::Euros && !aCoste)) {
                p.nBaseLineas += UP.divide(f, 4);
            } else if (p.moneda == M::Euros) {
                coste();
                if (!sinIva && p.nCosteCopa.isZero()) {
                    auto libre = data::EsPrecioLibre(l.categoria, l.codigo);
                    if (!libre.ok())
                        anota(p, QStringLiteral("EsPrecioLibre"), libre.error());
                    else if (*libre)
                        p.nCosteCopa = P;
                }
                p.nBaseLineas += p.nCosteCopa.multiplica(u, 4).redondea(2);
            }
        } else if (aCoste) {
            coste();
            if (p.nCosteCopa.isZero()) {
                p.nCosteCopa = P;
                p.nBaseLineas += UP;
            } else {
                p.nBaseLineas += p.nCosteCopa.multiplica(u, 4).redondea(2);
            }
        } else {
            p.nBaseLineas += UP.redondea(2);
        }

        const Importe K = p.nCosteCopa;
        const auto linea = [&](int anchoUds, const QString &d, Importe precio, const char *m) {
            j.linea(LineaPedidoCuenta(
                j, anchoUds, F(u, m), d, F(precio, "0.00"), F(precio.multiplica(u, 4), "0.00")));
        };
        if (p.moneda == M::Pesetas) {
            j.linea(LineaPedidoCuenta(j, 3, F(u, "#0"), desc, F(P, "#,##0"), F(UP, "#,##0")));
        } else if (p.moneda == M::Euros && !fraccion(u)) {
            const bool noImprimir = grupos.size() > 1 && l.productoNoImprimir;
            if (h5000)
                linea(4, desc.left(25), P, "#0");
            else if (aCoste)
                linea(4, desc, K, "#0");
            else if (u == 0) {
                if (totalMesa.isZero())
                    linea(4, desc, P, "#0");
            } else if (grupos.size() > 1 && botonInvi && l.tipoCargo == u"I")
                j.linea(j.oem(
                    common::AjustaTexto(F(u, "#0"), QStringLiteral("D"), 4, QStringLiteral(" "))
                    + u' ' + desc + QStringLiteral("  ") + QStringLiteral("    INVITACION")));
            else if (!noImprimir)
                linea(4, desc, P, "#0");
        } else if (p.moneda == M::Euros) {
            linea(3, desc, aCoste ? K : P, "0.00");
        }

        if (p.moneda == M::Pesetas)
            p.nTotalLineas += UP;
        else if (p.moneda == M::Euros)
            p.nTotalLineas = (p.nTotalLineas + (aCoste ? K.multiplica(u, 4) : UP)).redondea(2);
    }
    subtotal(j, tipoActual, comida, bebida);
    return {};
}

Status ImprimePreticketComidaBebida(PreticketSoloPago &p)
{
    p.ancho = kAncho;
    p.lRollo = true; // always a roll
    const Status st = ImprimeSoloPagoConLineas(p, &EscribeLineasComidaBebida, true);
    if (st.ok() && !p.albaran && p.nTiquet != 0)
        terminal::nTiquetActual = p.nTiquet;
    return st;
}

} // namespace kuz::printing::bill
