// The mixer of a combined drink: its price on the press and what the apply hands the sales
// screen.
#include "sales/dialogs/frmAtrib.h"

#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "platform/db/Db.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/LlamadorVentas.h"
#include "sales/dialogs/frmDesc.h"
#include "sales/panel/ArraysBotones.h"
#include "terminal/Conexion.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

namespace kuz::sales {

using namespace platform;

namespace {

// The price columns a tariff number may name, in number order.
const char *const kColumnasPrecio[] = { "Precio", "Precio1", "Precio2", "Precio3", "Precio4",
    "Precio5", "Precio6", "Precio7", "Precio8" };

// Reads what the pricing needs of one product. A missing row is not a failure: the default
// FilaCombinado comes back, and existe is set to true only once a row has been read.
Result<FilaCombinado> leeFila(int categoria, int producto)
{
    using R = Result<FilaCombinado>;
    auto f = terminal::ConexionBD().first(
        QStringLiteral("SELECT TarifaFija, ImporteCombinadoFijo, DescLibre, ImporteCombinado, "
                       "Precio, Precio1, Precio2, Precio3, Precio4, Precio5, Precio6, Precio7, "
                       "Precio8 FROM Productos WHERE IdCategoria = ? AND IdProducto = ?"),
        { categoria, producto });
    if (!f.ok())
        return R::failureOf(f);
    FilaCombinado fila;
    if (!f->has_value())
        return fila;
    const QSqlRecord &r = f->value();
    // Columns are read by position, so the numbers here must follow the order of the SELECT list.
    // An amount that cannot be converted becomes zero.
    auto importe = [&r](int i) { return Importe::fromVariant(r.value(i)).valueOr(Importe()); };
    fila.existe = true;
    fila.tarifaFija = r.value(0).toInt() != 0;
    fila.importeCombinadoFijo = importe(1);
    fila.descLibre = r.value(2).toInt() != 0;
    fila.importeCombinado = importe(3);
    // A NULL price is left unset rather than zero, which precioMezcla tells apart. The prices
    // start at result column 4, so Precio3 is read from column 7 into precios[3].
    for (int i = 0; i < 9; ++i)
        if (!r.value(4 + i).isNull())
            fila.precios[size_t(i)] = importe(4 + i);
    return fila;
}

} // namespace

// Accepts 0 to 8, the valid indices of precios: 0 is Precio and 8 is Precio8, while -1 or 9 gives
// no column.
std::optional<int> columnaPrecio(int numero)
{
    if (numero < 0 || numero >= int(std::size(kColumnasPrecio)))
        return std::nullopt;
    return numero;
}

// Works only on its arguments. r comes in with the key's earlier prices and flags, and whatever no
// branch decides keeps that value; with no row for the drink, both flags and precio2 come back
// unchanged.
PrecioMezcla precioMezcla(const FilaCombinado &bebida, const FilaCombinado &mezcla, int prodPrecio1,
    int prodPrecio2, bool tarifa0, PrecioMezcla r)
{
    if (bebida.existe) {
        r.tienePrecioFijo = bebida.tarifaFija;
        r.precio1 = bebida.tarifaFija ? bebida.importeCombinadoFijo.redondea(2) : Importe();
        if (mezcla.existe) {
            r.tienePrecioFijoCombi = mezcla.tarifaFija;
            // Each department number picks the mixer's column for one price: numbers 2 and 5 put
            // Precio2 in precio1 and Precio5 in precio2. No column or a NULL price gives zero. A
            // price that is present is taken only if neither drink nor mixer has a fixed tariff;
            // otherwise the earlier value stays.
            for (auto [numero, precio] :
                { std::pair { prodPrecio1, &r.precio1 }, std::pair { prodPrecio2, &r.precio2 } }) {
                const auto columna = columnaPrecio(numero);
                const auto valor = columna ? mezcla.precios[size_t(*columna)] : std::nullopt;
                if (!columna)
                    qWarning("Tarifa de departamento %d sin columna de precio: precio 0", numero);
                if (!valor)
                    *precio = Importe();
                else if (!r.tienePrecioFijoCombi && !r.tienePrecioFijo)
                    *precio = valor->redondea(2);
            }
        }
    }
    // The mixer's own combined amount outranks the tariff columns, and precio1 is then shown
    // whatever the tariff. With an amount of 1.50 the result is 1.50, unless the drink has a fixed
    // price, say 3.00, which stays.
    if (!mezcla.importeCombinado.isZero()) {
        if (!r.tienePrecioFijo)
            r.precio1 = mezcla.importeCombinado;
        r.mostrado = r.precio1;
    } else {
        // Tariff button 0 selects the second price, not the first: with 2.00 and 2.50, pressing it
        // shows 2.50.
        r.mostrado = tarifa0 ? r.precio2 : r.precio1;
    }
    return r;
}

// Handles the press on a mixer key: records the mixer, reads the department and both products,
// asks for a free description if the drink wants one, then prices. aplicaCombinado later works
// from the m_mezcla left here.
void frmAtrib::eligeCombinado(int indice)
{
    fKUZ *v = pantallaVentas(frm);
    if (!v)
        return;
    const auto i = size_t(indice);
    // Kept on the sales screen and here from the press on; the labels only show it, and the
    // free description asked below empties them (its return starts the page again).
    m_mezcla = MezclaElegida { OpcionIdCategoria[i], OpcionIdProducto[i], OpcionDescripcion[i],
        Importe() };
    // Called twice: at once with a zero price, and at the end with the real one, which also
    // refills labels emptied in between.
    auto muestra = [this] {
        Fami->setCaption(QString::number(m_mezcla->categoria));
        Codi->setCaption(QString::number(m_mezcla->producto));
        Label4->setCaption(m_mezcla->descripcion);
        Label3->setCaption(m_mezcla->precio.toString(2));
    };
    muestra();
    v->CodCombi = m_mezcla->producto;
    v->CatCombi = m_mezcla->categoria;
    v->DescCombi = m_mezcla->descripcion;
    const int dpto = v->cCodDpto->caption().trimmed().toInt();
    const int producto = cCódigo->caption().trimmed().toInt();

    // If the department cannot be read or has no row, both numbers stay 0 and therefore name the
    // column Precio.
    int prodPrecio[2] = { 0, 0 };
    auto departamento = terminal::ConexionBD().first(
        QStringLiteral(
            "SELECT ProdPrecio1, ProdPrecio2 FROM Departamentos WHERE IdDepartamento = ?"),
        { dpto });
    if (!fallo(departamento) && departamento->has_value())
        for (int t = 0; t < 2; ++t)
            prodPrecio[t] = departamento->value().value(t).toInt();
    auto bebida = leeFila(cCategoría, producto);
    fallo(bebida);
    auto mezcla = leeFila(m_mezcla->categoria, m_mezcla->producto);
    fallo(mezcla);
    const FilaCombinado filaBebida = bebida.valueOr(FilaCombinado());
    if (filaBebida.descLibre) {
        // Emptied first, so that text from an earlier press is not put on this key when the dialog
        // is left without typing any.
        v->cDescLibre = QString();
        auto *d = Forms::get<frmDesc>();
        d->frm = v;
        Modal::run(*d);
        // The return has laid the page out again: the typed text goes on the key afterwards.
        if (v->cDescLibre && !v->cDescLibre->isEmpty())
            lBoton(indice)->setText(*v->cDescLibre);
    }
    // Read after the description dialog, because its return reloads the page. These are the values
    // precioMezcla keeps where it decides nothing.
    PrecioMezcla anterior;
    anterior.precio1 = OpcionPrecio[i];
    anterior.precio2 = OpcionPrecio2[i];
    anterior.tienePrecioFijo = TienePrecioFijo;
    anterior.tienePrecioFijoCombi = TienePrecioFijoCombi;
    const PrecioMezcla r = precioMezcla(filaBebida, mezcla.valueOr(FilaCombinado()), prodPrecio[0],
        prodPrecio[1], v->bTarifa(0)->value(), anterior);
    OpcionPrecio[i] = r.precio1;
    OpcionPrecio2[i] = r.precio2;
    TienePrecioFijo = r.tienePrecioFijo;
    TienePrecioFijoCombi = r.tienePrecioFijoCombi;
    m_mezcla->precio = r.mostrado;
    v->ImpCombi = r.mostrado;
    muestra();
}

// Needs m_mezcla to be set, which bAceptar_Click checks before calling. It picks one of three
// sources for ImpCombi.
void frmAtrib::aplicaCombinado(fKUZ &v)
{
    const MezclaElegida &m = *m_mezcla;
    v.CodCombi = m.producto;
    v.CatCombi = m.categoria;
    const int d = v.cCodDpto->caption().trimmed().toInt();
    const int producto = cCódigo->caption().trimmed().toInt();
    const data::EstadoTarifas tarifas { v.bTarifa(0)->value(), v.bTarifa(1)->value(),
        v.bTarifa(2)->value() };
    auto suma = data::SumaRefrescoCombinado(cCategoría, producto, d);
    fallo(suma);
    auto especial = data::EsProductoCombinadoEspecial(m.producto, m.categoria);
    fallo(especial);
    // A failed lookup counts as a mixer that is not special.
    const bool esEspecial = especial.valueOr(false);
    // Taken only when the lookup succeeded and answered no, and the parameter is on. With a drink
    // price of 6.00, a special mixer of 1.50 gives 7.50 and an ordinary one leaves 6.00.
    if (suma.ok() && !*suma && terminal::Param.lCogePreciosEscandallo) {
        // The tariff prices the drink whatever the mixer; a special mixer adds its own.
        auto precio = data::PrecioCombinado(cCategoría, producto, d, tarifas);
        if (!fallo(precio))
            v.ImpCombi = *precio;
        if (esEspecial && m.precio > Importe())
            v.ImpCombi = v.ImpCombi + m.precio;
    } else if (esEspecial) {
        // A special mixer is priced here by its own category and product, not by the price found
        // on the press. If the lookup fails, ImpCombi keeps the value it had.
        auto precio = data::PrecioCombinado(m.categoria, m.producto, d, tarifas);
        if (!fallo(precio))
            v.ImpCombi = *precio;
    } else {
        v.ImpCombi = m.precio;
    }
    v.DescCombi = m.descripcion;
    v.cUnidad = QStringLiteral("CB");
}

} // namespace kuz::sales
