/*
 * Prepares the all-inclusive sales listing and leaves the reading and printing to ListaLineas. The
 * entry function turns the selection into a condition and passes it on with two things that must
 * agree: `formato`, which lays out the columns by figure index, and `cifras`, which fills those
 * figures for one line. A change in the order or number of the figures has to be made in both.
 */
#include "stats/listados/VentasAllInclusive.h"

#include "stats/listado/CondicionEstadistica.h"

namespace kuz::stats {

using platform::Importe;
using platform::Status;

namespace all_inclusive_interno {

using cargos_invitados_interno::LineaCargo;

ListadoFamiliaArticulo::Cifras cifras(const LineaCargo &l, double f)
{
    ListadoFamiliaArticulo::Cifras c(5);
    // Units that do not fit an amount count as zero and do not stop the listing.
    c[0] = Importe::fromDouble(l.unidades).valueOr(Importe());
    c[1] = cargos_invitados_interno::ImporteLinea(l, f);
    c[2] = CosteLinea(l.precioCoste, l.unidades, l.moneda);
    // The split into food and drink takes only costs in EUR that are present and above zero;
    // otherwise both stay at their initial value. A cost of 1.20 for 3 units with tipo 0 puts 3.60
    // in figure 3; with another tipo it goes to figure 4.
    if (l.moneda == QLatin1String("EUR") && l.precioCoste && *l.precioCoste > Importe())
        c[l.tipo == 0 ? 3 : 4] = l.precioCoste->multiplica(l.unidades);
    return c;
}

FormatoFamiliaArticulo formato()
{
    using C = CampoFamiliaArticulo;
    using F = C::Forma;
    FormatoFamiliaArticulo f;
    f.cifras = 5; // units, amount, cost, food cost, drink cost
    const auto campo = [](int cifra, int ancho, F forma = F::Decimal) {
        C c;
        c.cifra = cifra;
        c.ancho = ancho;
        c.forma = forma;
        return c;
    };
    // The amount again, only where the units cannot divide it.
    const auto otraVez = [](int ancho, F forma) {
        C c;
        c.cifra = 1;
        c.divisor = 0;
        c.ancho = ancho;
        c.forma = forma;
        c.soloSinDividir = true;
        return c;
    };
    const auto encabezado = [](C c, const char *texto, int ancho) {
        c.encabezado = QString::fromLatin1(texto);
        c.anchoEncabezado = ancho;
        return c;
    };
    C media = campo(1, 6);
    // The divisor is a figure index, so 0 means the units: an amount of 12.00 over 4 units shows
    // 3.00.
    media.divisor = 0;
    f.campos
        = { encabezado(campo(0, 6, F::Cuenta), "Uni", 6), encabezado(campo(1, 11), "Euros.", 10),
              encabezado(media, "Media", 6), encabezado(campo(2, 6), "Coste", 8),
              encabezado(campo(3, 6), "Comida", 6), encabezado(campo(4, 6), "Bebida", 6) };
    // Inside the run "Familia: " and the name fill 19, the units 11; the last family's and the
    // totals' label 24 and units 6, the amount again in other forms.
    f.camposBloque = { campo(0, 11, F::Cuenta), campo(1, 11), otraVez(6, F::Cuenta), campo(2, 13),
        campo(3, 6), campo(4, 6) };
    f.anchoEtiquetaBloque = 19;
    f.camposUltimoBloque = { campo(0, 6, F::Cuenta), campo(1, 11), otraVez(13, F::Decimal),
        campo(2, 13), campo(3, 6), campo(4, 6) };
    f.camposTotales = { campo(0, 6, F::Cuenta), campo(1, 11), otraVez(6, F::Decimal), campo(2, 13),
        campo(3, 6), campo(4, 6) };
    f.entera = 0;
    f.largoRegla = 72;
    return f;
}

} // namespace all_inclusive_interno

namespace {

const QString kTitulo = QStringLiteral("VENTAS ALL INCLUSIVE");

} // namespace

Status VentasAllInclusive(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    using namespace all_inclusive_interno;
    using C = CampoEstadistica;
    const CamposEstadistica base = C::RangoDepartamentos | C::Periodo;
    // Built only to learn whether a department or a date was given; it is not run itself. The
    // family code is left out because it must not sway that choice.
    auto soloBase = CondicionEstadistica(sel, base);
    if (!soloBase.ok())
        return Status::failureOf(soloBase);
    auto leida = CondicionEstadistica(sel, base | C::FamiliaCodigo | C::SoloConBase);
    if (!leida.ok())
        return Status::failureOf(leida);
    CondicionSql condicion = *leida;
    // A department or a date picks the lines of tariff "M"; neither, the all-inclusive lines.
    if (soloBase->sql.isEmpty()) {
        condicion.sql = QStringLiteral("AllInc <> 0");
    } else {
        // The condition is not empty in this branch, so the AND has something to follow. "M" is
        // appended last because its placeholder is the last one.
        condicion.sql += QStringLiteral(" AND Tarifa = ?");
        condicion.valores << QStringLiteral("M");
    }
    return cargos_invitados_interno::ListaLineas(contexto, condicion, kTitulo, formato(), &cifras);
}

} // namespace kuz::stats
