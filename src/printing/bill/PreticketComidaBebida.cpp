#include "printing/bill/PreticketComidaBebida.h"

#include "common/Texto.h"
#include "common/Traduce.h"
#include "data/cobro/PartesComidaBebida.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Personal.h"
#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "data/tira/Operaciones.h"
#include "platform/core/Clock.h"
#include "printing/EnvioImpresora.h"
#include "printing/ImpresorasDpto.h"
#include "printing/PerfilImpresora.h"
#include "printing/SubtotalesComidaBebida.h"
#include "printing/bill/CamposCuenta.h"
#include "printing/bill/ComunPreticket.h"
#include "printing/bill/ImprimePreticket.h"
#include "printing/bill/PiezasPie.h"
#include "printing/bill/SeccionCabecera.h"
#include "printing/bill/SeccionLineas.h"
#include "printing/bill/SeccionPie.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QFile>
#include <QSqlRecord>

namespace kuz::printing::bill {

using namespace campos;

using platform::Importe;
using platform::Status;

void AnotaPasoComidaBebida(const PreticketSoloPago &p, const QString &paso, const QString &error)
{
    if (const Status log
        = data::registraErrorOperacion(terminal::ConexionBD(), QStringLiteral("IMPRESION"),
            paso + QStringLiteral(": ") + error, p.nTiquet, p.nAlbaran);
        !log.ok())
        qWarning("%s", qPrintable(log.error()));
}

namespace {

using M = MonedaComprimido;

// The rule, the food subtotal for a food group while the food share is above 0 (the drink
// subtotal otherwise), and an empty line; each once.
void subtotal(
    TrabajoTexto &j, SubtotalesComidaBebida &subtotales, int tipo, Importe comida, Importe bebida)
{
    const bool esComida = comida > Importe() && tipo == 0;
    if (subtotales.cierra(esComida) == SubtotalesComidaBebida::Subtotal::Ninguno)
        return;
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
        AnotaPasoComidaBebida(p, QStringLiteral("Partes de comida y bebida"), lineas.error());
        return;
    }
    if (auto c = data::TotalComidaPantalla(*lineas, p.nDpto); c.ok())
        comida = *c;
    else
        AnotaPasoComidaBebida(p, QStringLiteral("TotalComidaPantalla"), c.error());
    if (auto b = data::TotalBebidaPantalla(*lineas, p.nDpto); b.ok())
        bebida = *b;
    else
        AnotaPasoComidaBebida(p, QStringLiteral("TotalBebidaPantalla"), b.error());
}

} // namespace

Status EscribeLineasComidaBebida(PreticketSoloPago &p)
{
    TrabajoTexto &j = p.trabajo;
    p.nBaseLineas = Importe();
    if (p.escote)
        if (const Status st = EscribeEscoteCuenta(p, true); !st.ok())
            AnotaPasoComidaBebida(p, QStringLiteral("Escote"), st.error());

    Importe comida, bebida;
    partes(p, comida, bebida);
    const auto &grupos = p.lineas.agrupadas;
    if (grupos.empty())
        return {};
    int tipoActual = grupos.front().tipo;
    SubtotalesComidaBebida subtotales;

    const bool sinIva = terminal::activo(terminal::Param.lInvitacionSinIva);
    const bool h5000 = terminal::activo(terminal::Param.lImpH5000);
    const bool botonInvi = terminal::activo(terminal::Param.lBotonInvi);
    const bool tIncluido = terminal::Param.lTIncluido == QLatin1String("1");
    const Importe totalMesa = p.staging ? p.cobro.total : p.venta.total;
    const double f = p.nFactorIva;
    LecturaLineasCuenta lectura;
    // A line without a price still closes the group before it.
    lectura.conSinPrecio = true;
    lectura.sigue
        = [&](const QString &paso, const QString &error) { AnotaPasoComidaBebida(p, paso, error); };
    if (terminal::activo(terminal::Param.lInviCoste))
        p.nFormaPago0 = p.primera().value(QStringLiteral("Fp0")).toInt();
    const Status recorridas = RecorreLineasCuenta(
        p, lectura, p.nTipoPago0, [&](const LineaCuenta &c) -> Status {
            const LineaAgrupada &l = *c.agrupada;
            const QString &desc = c.descripcion;
            if (l.tipo != tipoActual)
                subtotal(j, subtotales, tipoActual, comida, bebida);
            tipoActual = l.tipo;
            if (l.sinPrecio && !tIncluido)
                return {};

            const double u = l.sumaUnidades;
            const Importe P = l.importe;
            const Importe UP = P.multiplica(u, 4);
            const bool aCoste = c.aCoste;
            if (f > 1) {
                if (p.moneda == M::Pesetas || (p.moneda == M::Euros && !aCoste)) {
                    p.nBaseLineas += UP.divide(f, 4);
                } else if (p.moneda == M::Euros) {
                    p.nCosteCopa = c.coste;
                    if (!sinIva && p.nCosteCopa.isZero()) {
                        auto libre = data::EsPrecioLibre(l.categoria, l.codigo);
                        if (!libre.ok())
                            AnotaPasoComidaBebida(
                                p, QStringLiteral("EsPrecioLibre"), libre.error());
                        else if (*libre)
                            p.nCosteCopa = P;
                    }
                    p.nBaseLineas += p.nCosteCopa.multiplica(u, 4).redondea(2);
                }
            } else if (aCoste) {
                p.nCosteCopa = c.coste;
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
                j.linea(LineaPedidoCuenta(j, anchoUds, F(u, m), d, F(precio, "0.00"),
                    F(precio.multiplica(u, 4), "0.00")));
            };
            if (p.moneda == M::Pesetas) {
                j.linea(LineaPedidoCuenta(j, 3, F(u, "#0"), desc, F(P, "#,##0"), F(UP, "#,##0")));
            } else if (p.moneda == M::Euros && !UnidadesConDecimales(u)) {
                const bool noImprimir = grupos.size() > 1 && l.productoNoImprimir;
                if (h5000)
                    linea(4, desc.left(25), P, "#0");
                else if (aCoste)
                    linea(4, desc, K, "#0");
                else if (u == 0) {
                    if (totalMesa.isZero())
                        linea(4, desc, P, "#0");
                } else if (grupos.size() > 1 && botonInvi && l.tipoCargo == u"I")
                    j.linea(j.oem(r(F(u, "#0"), 4) + u' ' + desc + QStringLiteral("  ")
                        + QStringLiteral("    INVITACION")));
                else if (!noImprimir)
                    linea(4, desc, P, "#0");
            } else if (p.moneda == M::Euros) {
                linea(3, desc, aCoste ? K : P, "0.00");
            }

            if (p.moneda == M::Pesetas)
                p.nTotalLineas += UP;
            else if (p.moneda == M::Euros)
                p.nTotalLineas = (p.nTotalLineas + (aCoste ? K.multiplica(u, 4) : UP)).redondea(2);
            return {};
        });
    if (!recorridas.ok())
        AnotaPasoComidaBebida(p, QStringLiteral("Líneas"), recorridas.error());
    subtotal(j, subtotales, tipoActual, comida, bebida);
    return {};
}

namespace {

QString enIdioma(const char *utf8)
{
    QString texto = QString::fromUtf8(utf8);
    return common::Traduce(texto, terminal::lIdiomaActual);
}

QByteArray fechaHora()
{
    const QDateTime ahora = platform::Clock::now();
    return TrabajoTexto::textoCargado(ahora.date().toString(QStringLiteral("dd-MM-yyyy"))
        + QStringLiteral(" / ") + ahora.time().toString(QStringLiteral("hh:mm")));
}

// The waiter by name (cut by the caller's field) or by code; a name that cannot be read
// leaves the field empty.
QString camarero(const PreticketSoloPago &p, bool porNombre)
{
    if (!porNombre)
        return QString::number(p.nCodCamarero);
    auto nombre = data::NombreCamarero(p.nCodCamarero, p.nDpto);
    if (nombre.ok())
        return *nombre;
    AnotaPasoComidaBebida(p, QStringLiteral("NombreCamarero"), nombre.error());
    return {};
}

// The document line: the first form whose condition holds. The "Factura" lines translate
// their three labels, the "Tiquet" lines only their first; the waiter takes 4 and 3 columns.
QByteArray lineaDocumento(const PreticketSoloPago &p)
{
    const bool porNombre = terminal::activo(terminal::Param.lImprimeNomCamareroTicket);
    if (p.staging && p.albaran)
        return "Albaran   : " + R(p.nAlbaran, 9);
    if (p.staging)
        return traducido("Factura   : ") + R(p.nTiquet, 9) + "    " + traducido("Camarero: ")
            + R(camarero(p, porNombre), 4) + traducido("  Pax: ") + R(p.comensales, 4);
    if (p.albaran)
        return "Albaran   : " + R(p.nAlbaran, 9) + "    Pax  : " + R(p.comensales, 4);
    if (terminal::activo(terminal::Param.lImpH5000))
        return blancos(5) + traducido("Tiquet    : ") + R(p.nTiquet, 9);
    return traducido("Tiquet    : ") + R(p.nTiquet, 9) + "  "
        + "Camarero: " + R(camarero(p, porNombre), 3) + "  Pax: " + R(p.comensales, 4);
}

} // namespace

Status EscribeCabeceraComidaBebida(PreticketSoloPago &p)
{
    TrabajoTexto &j = p.trabajo;
    Tamanos t;
    if (auto leidos = tamanos(); leidos.ok())
        t = *leidos;
    else
        AnotaPasoComidaBebida(p, QStringLiteral("Tamaños"), leidos.error());
    const bool h5000 = terminal::activo(terminal::Param.lImpH5000);
    j.linea(lineaDocumento(p));

    const QByteArray mesa = R(p.cCodMesa, 4);
    if (h5000) {
        // The margin form's two lines are not translated; the waiter goes by code.
        j.linea(blancos(5) + "Mesa      : " + mesa + blancos(9) + fechaHora());
        j.linea(blancos(5) + "Camarero  : " + R(p.nCodCamarero, 4) + blancos(7)
            + "Pax  : " + R(p.comensales, 4));
    } else if (terminal::activo(terminal::Param.lAmpliaMesa)) {
        j.linea(traducido("Mesa      : ") + t.grande + mesa + blancos(9) + t.normal + fechaHora()
            + t.normal);
    } else {
        j.linea(traducido("Mesa      : ") + mesa + blancos(9) + fechaHora());
    }
    EscribeHuespedPreticket(p);

    j.linea(raya());
    // The heading is translated as one text and names euros whatever the currency.
    const QString cabecera = h5000 ? enIdioma("Uni  Descripción           "
                                              "          "
                                              "P/U    Eur.")
                                   : enIdioma("Uni  Descripción                "
                                              "          "
                                              "P/U    Eur.");
    j.linea((h5000 ? blancos(5) : QByteArray()) + j.oem(cabecera));
    j.linea(raya());
    return {};
}

namespace {

// The number and the pending mark; a close of a table the sales screen totals at 0 leaves it
// without covers.
Status numera(PreticketSoloPago &p)
{
    if (const Status st = NumeraSoloPago(p, true, p.staging && p.venta.total.isZero()); !st.ok())
        return st;
    if (!p.lineas.filas.empty() && !p.albaran)
        terminal::nTiquetActual = p.nTiquet;
    return {};
}

// The copies come from the first line's method; the sales screen's no-print toggle holds back
// the whole send as well as the paged one, and the print file stays where it is.
Status envia(PreticketSoloPago &p)
{
    int metodo = -1;
    auto copias
        = data::CopiasFormaPago(p.primera().value(QStringLiteral("Fp0")).toInt(), p.venta.codDpto);
    if (copias.ok())
        metodo = *copias;
    else
        AnotaPasoComidaBebida(p, QStringLiteral("CopiasFormaPago"), copias.error());
    return EnviaSoloPago(p, metodo, true);
}

Status imprime(PreticketSoloPago &p)
{
    if (const Status st = OfertaTodoIncluido(p); !st.ok())
        return st;
    auto cadena = ImpresoraPreticket(p.venta.codDpto, p.cobro.segundaImpresora, false);
    if (!cadena.ok())
        return Status::failureOf(cadena);
    // Without a printer the table is not numbered: a number no paper shows would be lost.
    if (cadena->trimmed().isEmpty())
        return Status::failure(QStringLiteral("El departamento %1 no tiene impresora de tiquets")
                                   .arg(p.venta.codDpto));
    p.cImpresoraPreticket = *cadena;
    // The profile's loader tells a missing row itself; the bill goes on with the one loaded.
    (void)CargaImpresora(p.nDpto, p.cImpresoraPreticket);
    p.cDispositivoPreticket = DispositivoImpresora(p.cImpresoraPreticket);
    if (auto iva = data::DevuelveIva(p.venta.codDpto, false); iva.ok())
        p.nFactorIva = *iva;
    else
        AnotaPasoComidaBebida(p, QStringLiteral("DevuelveIva"), iva.error());
    p.moneda = MonedaDepartamento(terminal::cMonedaDpto);
    p.trabajo = TrabajoTexto(CodigoPaginaCargada());

    // Nor with a temporary folder that takes no print file.
    {
        QFile prueba;
        const QString ruta = CreaFicheroTemporal(prueba);
        if (ruta.isEmpty())
            return Status::failure(QStringLiteral("No se puede crear el fichero de impresión"));
        prueba.close();
        QFile::remove(ruta);
    }
    if (const Status st = numera(p); !st.ok())
        return st;
    if (p.lineas.filas.empty())
        return {};
    // The lines section asks each group's product for its description and flags; read after
    // the number, so that a catalogue gone by then is logged line by line as before.
    const ProductosCuenta productos(p.nDpto, p.cCodMesa);
    if (const Status st = LeePrimeraFila(p); !st.ok())
        AnotaPasoComidaBebida(p, QStringLiteral("Primera línea"), st.error());

    TrabajoTexto &j = p.trabajo;
    if (const Status st = EscribeInicioRecibo(j); !st.ok())
        AnotaPasoComidaBebida(p, QStringLiteral("Inicio"), st.error());
    PeticionCabecera cabecera;
    cabecera.departamento = p.venta.codDpto;
    cabecera.lImprimeNif = p.lImprimeNif;
    cabecera.lRollo = p.lRollo;
    if (const Status st = EscribeCabecera(j, cabecera); !st.ok())
        AnotaPasoComidaBebida(p, QStringLiteral("EscribeCabecera"), st.error());

    for (const SeccionSoloPago seccion :
        { &EscribeCabeceraComidaBebida, &EscribeLineasComidaBebida, &EscribeTotalesComidaBebida,
            &GuardaPendienteComidaBebida, &EscribePagosComidaBebida, &EscribeCierreComidaBebida }) {
        if (const Status st = seccion(p); !st.ok())
            return st;
    }
    return envia(p);
}

} // namespace

Status ImprimePreticketComidaBebida(PreticketSoloPago &p)
{
    p.ancho = kAncho;
    p.lRollo = true; // always a roll
    p.staging = terminal::lLeeDeTemporal;
    p.copia = false; // no copy form
    // The labels are looked up once per print, not once per line that shows them.
    const common::TraduccionesRepetidas traducciones;
    const Status st = imprime(p);
    p.lImprimeNif = false;
    if (!st.ok())
        AvisaCuentaNoImpresa(p, st);
    return st;
}

} // namespace kuz::printing::bill
