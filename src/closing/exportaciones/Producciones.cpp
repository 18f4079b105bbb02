/*
 * Works out a Z's production, invitations, costs and profit, stores them as one row, and
 * separately adds up the breakfasts charged in the hotel's dBase table. ProduccionZ has two ways
 * to the same totals: valora sums lines already in memory with whole-number arithmetic, and when
 * it cannot vouch for the result it gives nullopt and a grouped query does the work. Both ways
 * then share the staff cost, profit and percentage steps. GrabaProduccionZ joins the calculation
 * to the insert.
 */
#include "closing/exportaciones/Producciones.h"

#include "data/lookups/Catalogo.h"
#include "data/lookups/FormasPago.h"
#include "hotel/PensionHabitacion.h"
#include "platform/core/Paths.h"
#include "platform/files/Dbf.h"
#include "terminal/Globals.h"

#include <QDir>

#include <algorithm>
#include <array>
#include <map>

using kuz::platform::Db;
using kuz::platform::Importe;
using kuz::platform::Result;
using kuz::platform::Status;

namespace kuz::closing {

Status GrabaTotalProducciones(Db &db, const TotalProduccion &t)
{
    return db.deferExec(QStringLiteral("INSERT INTO TotalProducciones (Departamento, Fecha, "
                                       "Produccion, Invitaciones, CosteMateriaPrima, "
                                       "CostePersonal, BeneficioEuros, BeneficioPorcentage) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        { t.departamento, t.fecha, t.produccion.toVariant(), t.invitaciones.toVariant(),
            t.costeMateriaPrima.toVariant(), t.costePersonal.toVariant(),
            t.beneficioEuros.toVariant(), t.beneficioPorcentage.toVariant() });
}

namespace {

// Production, invitations and raw-material cost of lines already read, or nullopt where they
// are not sure to give what the SQL of ProduccionZ gives: a line not exact, an unreadable cost,
// or totals near the range of an amount.
std::optional<TotalProduccion> valora(
    Db &db, const ZCerrada &z, const std::vector<LineaProduccion> &lineas)
{
    std::map<int, bool> invitacion;
    const Status st = db.visit(
        QStringLiteral("SELECT IdCodFormaPago, Tipo FROM Formas_Pago WHERE IdDepartamento = ?"),
        { z.departamento }, [&](const platform::RowView &r) {
            // A Null Tipo is stored as false, so lines paid that way count as production.
            invitacion[r.value(0).toInt()] = !r.isNull(1) && r.value(1).toInt() == data::Invitacion;
            return true;
        });
    // Not reported from here: the caller falls back to its query, which reads the same table and
    // reports its own failure.
    if (!st.ok())
        return std::nullopt;
    // Whole units times four-decimal amounts are exact, so the sum of the lines is the sum of
    // the groups the SQL makes, whatever they are, as long as nothing nears the range.
    // The units' sums too stay whole in a double.
    const __int128 kTope = __int128(Importe::max().units()) / 4;
    // A double holds every whole number up to 2 to the 53rd, so this limit leaves room to spare.
    constexpr __int128 kTopeUnidades = __int128(1) << 52;
    __int128 produccion = 0, invitaciones = 0, coste = 0, magnitud = 0, unidades = 0;
    for (const LineaProduccion &l : lineas) {
        // One such line gives up the whole shortcut, as the totals cannot be part memory and part
        // SQL. For an unreadable cost, the query is also what produces the error message.
        if (!l.exacta || !l.coste)
            return std::nullopt;
        const __int128 u = __int128(qint64(l.unidades));
        unidades += u < 0 ? -u : u;
        // At four decimals a price of 2.50 is 25000 units, so 3 sold make 75000, which is 7.50,
        // with no rounding on the way.
        const __int128 precio = __int128(l.precio.units()) * u;
        const __int128 deCoste = __int128(l.coste->units()) * u;
        // Absolute values are added, so a sale and its return do not cancel out: 3 and -3 at 2.50
        // leave production at 0 but the magnitude at 15.00, plus their costs. This bounds each
        // partial sum, whatever the order of the lines, and keeps the conversions to qint64 below
        // in range.
        magnitud += (precio < 0 ? -precio : precio) + (deCoste < 0 ? -deCoste : deCoste);
        if (magnitud > kTope || unidades > kTopeUnidades)
            return std::nullopt;
        // A line with no payment form, or with one the department does not list, counts as
        // production, as it does after the LEFT JOIN in ProduccionZ.
        const auto f = l.formaPago ? invitacion.find(*l.formaPago) : invitacion.end();
        (f != invitacion.end() && f->second ? invitaciones : produccion) += precio;
        coste += deCoste;
    }
    TotalProduccion t;
    t.produccion = Importe::fromUnits(qint64(produccion));
    t.invitaciones = Importe::fromUnits(qint64(invitaciones));
    t.costeMateriaPrima = Importe::fromUnits(qint64(coste));
    return t;
}

} // namespace

Result<TotalProduccion> ProduccionZ(Db &db, const ZCerrada &z, const LineasProduccion *leidas,
    const std::optional<Importe> &costePersonal)
{
    using R = Result<TotalProduccion>;
    TotalProduccion t;
    std::optional<TotalProduccion> valoradas;
    // The `leidas` flag tells lines read and found to be none, which give zero totals without a
    // query, from lines never read.
    if (leidas && leidas->leidas)
        valoradas = valora(db, z, leidas->lineas);
    if (valoradas)
        t = *valoradas;
    // Set after the copy above, which replaces the whole of `t` with a value that has neither
    // field filled in.
    t.departamento = z.departamento;
    t.fecha = z.fecha;
    // Units summed per price, article and kind of payment, then valued exactly here.
    QString fallo;
    // With totals from memory, the query is skipped and an ok status stands in for it. The LEFT
    // JOINs keep lines whose article or payment form is not found: the first cost 0, the second
    // count as production.
    const Status st = valoradas
        ? Status()
        : db.visit(QStringLiteral(
                       "SELECT g.Importe, p.PrecioCoste, f.Tipo, g.Unidades FROM (SELECT "
                       "Categoria, Codigo, Importe, FormadePago, SUM(Unidades) AS Unidades FROM "
                       "TiraZ WHERE Z = ? AND Departamento = ? GROUP BY Categoria, Codigo, "
                       "Importe, FormadePago) g LEFT JOIN Formas_Pago f ON f.IdDepartamento = ? "
                       "AND f.IdCodFormaPago = g.FormadePago LEFT JOIN Productos p ON "
                       "p.IdCategoria = g.Categoria AND p.IdProducto = g.Codigo"),
            { z.z, z.departamento, z.departamento }, [&](const platform::RowView &r) {
                auto precio = Importe::fromVariant(r.value(0), Importe());
                auto coste = Importe::fromVariant(r.value(1), Importe());
                if (!precio.ok() || !coste.ok()) {
                    // The visitor can only return a bool, so the message leaves through `fallo`,
                    // which is tested once the visit's own status is known to be good.
                    fallo = !precio.ok() ? precio.error() : coste.error();
                    return false;
                }
                const double unidades = r.value(3).toDouble();
                const bool invitacion = !r.isNull(2) && r.value(2).toInt() == data::Invitacion;
                (invitacion ? t.invitaciones : t.produccion) += precio->multiplica(unidades);
                // Invited units add their cost too, so they lower the profit although their price
                // is not in production.
                t.costeMateriaPrima += coste->multiplica(unidades);
                return true;
            });
    if (!st.ok())
        return R::failureOf(st);
    if (!fallo.isEmpty())
        return R::failure(fallo);
    t.costePersonal = costePersonal.value_or(Importe());
    // Production of 200.00 with 60.00 of raw material and 40.00 of staff leaves 100.00, and 100.00
    // times 100 divided by 200.00 gives 50.00 per cent. The percentage starts from the rounded
    // profit, and the test for zero avoids dividing by it.
    t.beneficioEuros = (t.produccion - t.costeMateriaPrima - t.costePersonal).redondea(2);
    if (!t.produccion.isZero())
        t.beneficioPorcentage = t.beneficioEuros.multiplica(100).divide(t.produccion.toDouble(), 2);
    return t;
}

Status GrabaProduccionZ(Db &db, const ZCerrada &z, const LineasProduccion *leidas,
    const std::optional<Importe> &costePersonal)
{
    // When the figures fail, no row is written.
    auto t = ProduccionZ(db, z, leidas, costePersonal);
    if (!t.ok())
        return Status::failureOf(t);
    return GrabaTotalProducciones(db, *t);
}

Result<Importe> ImporteDesayunosHotel(int departamento)
{
    using R = Result<Importe>;
    std::array<QString, 8> conceptos;
    if (auto c = data::CargaConceptosDesayuno(departamento, conceptos); !c.ok())
        return R::failureOf(c);
    const QString carpeta = hotel::CarpetaDBaseHotel();
    if (carpeta.isEmpty())
        return R::failure(QStringLiteral("No hay carpeta de datos del hotel (cFrontInput)"));
    const QString local = platform::Paths::map(carpeta);
    if (!QDir(local).exists())
        return R::failure(QStringLiteral("No se encuentra la carpeta ") + carpeta);
    // The table's name may be stored in other letter case, which matters on a case-sensitive disk.
    auto tabla = platform::Dbf::open(
        platform::Paths::findCaseInsensitive(local, QStringLiteral("Lineas.dbf")));
    if (!tabla.ok())
        return R::failureOf(tabla);
    const int concepto = tabla->fieldIndex(QStringLiteral("Concepto"));
    const int cant = tabla->fieldIndex(QStringLiteral("CANT"));
    const int precio = tabla->fieldIndex(QStringLiteral("PRECIO"));
    // Checked before the loop, as a negative index means that the field does not exist.
    if (concepto < 0 || cant < 0 || precio < 0)
        return R::failure(QStringLiteral("Faltan campos en la tabla Lineas del hotel"));
    // The third, seventh and eighth concepts are not breakfasts the front office charges.
    const QString desayunos[]
        = { conceptos[0], conceptos[1], conceptos[3], conceptos[4], conceptos[5] };
    Importe suma;
    for (int r = 0; r < tabla->recordCount(); ++r) {
        // dBase only marks a deleted record and leaves it in the file, so it has to be skipped
        // here.
        if (tabla->isDeleted(r))
            continue;
        const QString c = tabla->text(r, concepto);
        if (std::find(std::begin(desayunos), std::end(desayunos), c) == std::end(desayunos))
            continue;
        // This comes after the concept filter, so an empty amount on some other charge does no
        // harm. On a breakfast it fails the whole sum, as counting it as 0 would give a total that
        // is too low without a word.
        if (tabla->isNull(r, cant) || tabla->isNull(r, precio))
            return R::failure(
                QStringLiteral("Línea del hotel sin cantidad o precio (concepto %1)").arg(c));
        auto p = Importe::fromDouble(tabla->number(r, precio));
        if (!p.ok())
            return R::failureOf(p);
        // The price becomes an exact amount before it is multiplied: 2 breakfasts at 7.50 add
        // 15.00.
        suma += p->multiplica(tabla->number(r, cant));
    }
    return suma;
}

} // namespace kuz::closing
