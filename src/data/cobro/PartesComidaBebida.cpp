/*
 * Turns database rows of ticket lines into the LineaCobro values that the share rule reads, then
 * sums them by kind or uses them to weigh stored amounts. Rows pass through lineasDe, which gets
 * their products from productosDe in one query and joins the two in memory. Closed documents bring
 * summed units, a table's open rows plain ones. A failed read or conversion is handed up as a
 * failure, never as a partial sum.
 */
#include "data/cobro/PartesComidaBebida.h"

#include <QSqlRecord>

#include <QStringList>

#include <map>
#include <set>

namespace kuz::data {

using platform::Db;
using platform::Importe;
using platform::Result;
using platform::Rows;

namespace {

// The grouped lines as the share rule reads them, with their products' type and percentages; a
// product no longer in the catalogue shares nothing.
// The products of `filas` (type and percentages) in one read, by family and number.
template <typename Filas>
platform::Result<std::map<std::pair<int, int>, QSqlRecord>> productosDe(Db &db, const Filas &filas)
{
    std::map<std::pair<int, int>, QSqlRecord> out;
    QStringList condiciones;
    QVariantList valores;
    // The set drops repeats, so a product found on five rows adds one condition and one pair of
    // bound values.
    std::set<std::pair<int, int>> claves;
    for (const QSqlRecord &r : filas)
        claves.insert({ r.value(QStringLiteral("Categoria")).toInt(),
            r.value(QStringLiteral("Codigo")).toInt() });
    for (const auto &[categoria, codigo] : claves) {
        condiciones << QStringLiteral("(IdCategoria = ? AND IdProducto = ?)");
        valores << categoria << codigo;
    }
    // Without keys the statement would end at WHERE, which is not valid SQL, so no query is run.
    if (claves.empty())
        return out;
    auto r = db.query(QStringLiteral("SELECT IdCategoria, IdProducto, Tipo, Por_Comida, "
                                     "Por_Bebida, Por_Otros FROM Productos WHERE ")
            + condiciones.join(QStringLiteral(" OR ")),
        valores);
    if (!r.ok())
        return platform::Result<std::map<std::pair<int, int>, QSqlRecord>>::failureOf(r);
    for (const QSqlRecord &f : *r)
        out.emplace(std::pair { f.value(0).toInt(), f.value(1).toInt() }, f);
    return out;
}

// `unidades` names the column that holds the units, which differs between grouped and open rows.
// The result has one line per row in the same order; PartesCobradasAgrupada pairs lines with
// amounts by index and depends on it.
template <typename Filas>
platform::Result<LineasPartes> lineasDe(Db &db, const Filas &filas, const QString &unidades)
{
    auto productos = productosDe(db, filas);
    if (!productos.ok())
        return platform::Result<LineasPartes>::failureOf(productos);
    LineasPartes lineas;
    for (const QSqlRecord &r : filas) {
        LineaCobro l;
        l.categoria = r.value(QStringLiteral("Categoria")).toInt();
        l.codigo = r.value(QStringLiteral("Codigo")).toInt();
        l.unidades = r.value(unidades).toDouble();
        auto importe = Importe::fromVariant(r.value(QStringLiteral("Importe")), Importe());
        if (!importe.ok())
            return platform::Result<LineasPartes>::failureOf(importe);
        l.importe = *importe;
        // A row whose product is not found still gives a line, with tipo left invalid, so later
        // positions do not shift.
        if (auto it = productos->find({ l.categoria, l.codigo }); it != productos->end()) {
            const QSqlRecord &p = it->second;
            l.tipo = p.value(2).isNull() ? QVariant() : QVariant(p.value(2).toInt());
            l.porComida = p.value(3);
            l.porBebida = p.value(4);
            l.porOtros = p.value(5);
        }
        lineas.push_back(std::move(l));
    }
    return lineas;
}

using Parte = platform::Result<Importe> (*)(const LineasPartes &, int, double);

// The empty check comes first because the department is read from row 0. The 0 passed to `parte`
// is the discount: a call through a function pointer cannot use default arguments.
platform::Result<Importe> agrupada(Db &db, const Rows &filas, Parte parte)
{
    if (filas.isEmpty())
        return Importe();
    auto lineas = lineasDe(db, filas, QStringLiteral("SumaDeUnidades"));
    if (!lineas.ok())
        return platform::Result<Importe>::failureOf(lineas);
    // Every line of a document carries its department.
    return parte(*lineas, filas.at(0).value(QStringLiteral("Departamento")).toInt(), 0);
}

} // namespace

platform::Result<Importe> TotalComidaAgrupada(Db &db, const Rows &lineas)
{
    return agrupada(db, lineas, &ImporteComidaLineasIva);
}

platform::Result<Importe> TotalBebidaAgrupada(Db &db, const Rows &lineas)
{
    return agrupada(db, lineas, &ImporteBebidaLineasIva);
}

platform::Result<PartesDeApunte> PartesCobradasAgrupada(
    Db &db, const Rows &lineas, const std::vector<Importe> &cobrados, Importe total)
{
    Q_ASSERT(size_t(lineas.size()) == cobrados.size());
    auto partes = lineasDe(db, lineas, QStringLiteral("SumaDeUnidades"));
    if (!partes.ok())
        return platform::Result<PartesDeApunte>::failureOf(partes);
    // This order (food, drink, other) is also that of `pesos`, of the choice of `por` below and of
    // the values returned; change them together.
    static constexpr ParteProducto kTipos[]
        = { ParteProducto::Comida, ParteProducto::Bebida, ParteProducto::Otros };
    std::vector<Importe> pesos(3);
    for (size_t i = 0; i < cobrados.size(); ++i) {
        const LineaCobro &l = (*partes)[i];
        for (size_t k = 0; k < 3; ++k) {
            const QVariant &por = k == 0 ? l.porComida : k == 1 ? l.porBebida : l.porOtros;
            auto fr = FraccionDeParte(kTipos[k], l.tipo, por);
            if (!fr.ok())
                return platform::Result<PartesDeApunte>::failureOf(fr);
            pesos[k] += cobrados[i].multiplica(*fr);
        }
    }
    // Stored amounts of 10.00 on a product 60 % food and 40 % drink and 5.00 on a pure drink weigh
    // 6.00, 9.00 and 0, so a total of 30.00 parts into 12.00, 18.00 and 0.
    const std::vector<Importe> r = RepartoImporte(total, pesos);
    return PartesDeApunte { r[0], r[1], r[2] };
}

platform::Result<LineasPartes> LineasPartesDeFilas(Db &db, const std::vector<QSqlRecord> &filas)
{
    return lineasDe(db, filas, QStringLiteral("Unidades"));
}

// A table without lines gives 0 before the department's VAT is looked up, so that lookup cannot
// make it fail.
platform::Result<Importe> TotalComidaPantalla(const LineasPartes &lineas, int departamento)
{
    if (lineas.empty())
        return Importe();
    return ImporteComidaLineasIva(lineas, departamento);
}

platform::Result<Importe> TotalBebidaPantalla(const LineasPartes &lineas, int departamento)
{
    if (lineas.empty())
        return Importe();
    return ImporteBebidaLineasIva(lineas, departamento);
}

} // namespace kuz::data
