/*
 * Writes a closed Z's consumption, net of VAT, to CCS's dated file and rewrites the article file
 * that goes with it. LeeVentasAgrupadasZ() reads the grouped lines, ConsumosAgrupadosZ() turns
 * them into groups without the line discount, and GeneraTraspasoCCS() formats those. A live
 * ConsumosZLeidos keeps both results per Z and department, so that later exports reuse them. It
 * can also start the read early on another connection: abreAparte() opens it, adelanta() hands it
 * the committed Z, and the next LeeVentasAgrupadasZ() collects the rows.
 */
#include "closing/exportaciones/TraspasoCCS.h"

#include "closing/exportaciones/FicheroExportacion.h"
#include "common/Numeros.h"
#include "common/Texto.h"
#include "data/lookups/Departamentos.h"
#include "data/tira/LineaTira.h"
#include "data/tira/Operaciones.h"
#include "platform/core/Fraccion.h"
#include "platform/db/ReadApart.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QDate>
#include <QStringList>

#include <algorithm>

using kuz::platform::Db;
using kuz::platform::Fraccion;
using kuz::platform::Importe;
using kuz::platform::Result;
using kuz::platform::RowView;
using kuz::platform::Status;

namespace kuz::closing {

Result<QString> CarpetaTraspasoCCS()
{
    return CarpetaParametroExportacion(QStringLiteral("lGeneraTraspasoCCS"));
}

// The amount and the component product are judged apart, and the switch decides the mixed cases.
// An amount of 1.50 without a component is dropped with the switch on, but written with its own
// unit and component units with it off. A component with no amount and unit "L" keeps "L" and no
// component units with the switch on, and becomes "CB" with them when it is off.
CasoComponente CasoComponenteLinea(bool traspasoActivo, const QVariant &unidad,
    const QVariant &importeCombinado, const QVariant &codCombinado, const QVariant &catCombinado)
{
    CasoComponente c;
    c.unidad = unidad.isNull() ? QString() : unidad.toString();
    // An amount that cannot be read counts as no amount, just as zero does.
    const auto importe = Importe::fromVariant(importeCombinado);
    const bool conImporte = importe.ok() && !importe->isZero();
    // The component's key needs both halves: a Null or 0 in either its code or its family means
    // there is no component.
    const bool conComponente = !codCombinado.isNull() && !catCombinado.isNull()
        && codCombinado.toLongLong() > 0 && catCombinado.toLongLong() > 0;
    c.combinado = conImporte && conComponente;
    if (conImporte) {
        // A component amount without a component product is a regularisation of nothing.
        if (!conComponente && traspasoActivo) {
            c.escribe = false;
            return c;
        }
        c.unidadesComponente = true;
        // A Null unit stays blank here with the switch on and becomes "CB" with it off, which is
        // why the original variant is tested and not just the text in `c.unidad`.
        if (conComponente) {
            // With the switch on only a unit stored as an empty text becomes "CB".
            const bool sinUnidad
                = traspasoActivo ? !unidad.isNull() && c.unidad.isEmpty() : c.unidad.isEmpty();
            if (sinUnidad)
                c.unidad = QStringLiteral("CB");
        }
        return c;
    }
    // From here on the line has no component amount, so `combinado` is false even when a component
    // product exists.
    if (conComponente && (!traspasoActivo || c.unidad.isEmpty())) {
        c.unidad = QStringLiteral("CB");
        c.unidadesComponente = true;
    }
    return c;
}

namespace {

// Whether two values of a group's column are one group's, as the database groups them: numbers
// (whole or not, and the amounts) by value, dates by day, texts as written (the collations of
// both engines tell texts apart by their bytes).
bool mismaClave(const QVariant &a, const QVariant &b, bool fecha)
{
    // Two Nulls are one group, as in GROUP BY, while a Null never matches a value.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (fecha)
        return Db::toDate(a) == Db::toDate(b);
    // Numeric types are compared across each other, so an integer 3 equals a double 3.0; if either
    // side is not numeric, the texts are compared.
    auto numero = [](const QVariant &v) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            return true;
        default:
            return false;
        }
    };
    if (numero(a) && numero(b))
        return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

// The columns of a group without its line discount, in CCS's order; whether it is a date.
using Campo = QVariant VentaAgrupadaZ::*;
// The order of this table is a rule, not a convenience: nulosAlFinal() takes the position of a key
// as its rank in the sort, so it must follow the ORDER BY of kVentasAgrupadas. The line discount
// is left out because CCS does not split groups by it.
constexpr std::pair<Campo, bool> kClavesConsumo[] = {
    { &VentaAgrupadaZ::categoria, false },
    { &VentaAgrupadaZ::codigo, false },
    { &VentaAgrupadaZ::departamento, false },
    { &VentaAgrupadaZ::fecha, true },
    { &VentaAgrupadaZ::dptoOrigen, false },
    { &VentaAgrupadaZ::dptoDest, false },
    { &VentaAgrupadaZ::unidad, false },
    { &VentaAgrupadaZ::catCombinado, false },
    { &VentaAgrupadaZ::codCombinado, false },
    { &VentaAgrupadaZ::importeCombinado, false },
    { &VentaAgrupadaZ::dptoDestCombinado, false },
};

// Says whether two rows differ at most in columns that CCS does not group by, such as the line
// discount.
bool mismoConsumo(const VentaAgrupadaZ &a, const VentaAgrupadaZ &b)
{
    for (const auto &[campo, fecha] : kClavesConsumo)
        if (!mismaClave(a.*campo, b.*campo, fecha))
            return false;
    return true;
}

// `orden[desde, hasta)` comes in the order of the keys from `clave` on with Null first; each
// key's Null goes after its values, as PostgreSQL orders with no NULLS FIRST. Only equal values
// are told apart: the values' own order, the database's collation, stays as it came.
void nulosAlFinal(
    std::vector<const VentaAgrupadaZ *> &orden, size_t desde, size_t hasta, size_t clave)
{
    // Fewer than two rows, or no key left, leaves nothing to reorder and ends the recursion.
    if (clave == std::size(kClavesConsumo) || hasta - desde < 2)
        return;
    const auto [campo, fecha] = kClavesConsumo[clave];
    size_t nulos = desde;
    while (nulos < hasta && (orden[nulos]->*campo).isNull())
        ++nulos;
    // The rotation keeps the relative order on both sides: Null, Null, 1, 2 becomes 1, 2, Null,
    // Null.
    std::rotate(orden.begin() + std::ptrdiff_t(desde), orden.begin() + std::ptrdiff_t(nulos),
        orden.begin() + std::ptrdiff_t(hasta));
    // Each run of rows equal in this key is then ordered by the next key. The Nulls just moved
    // form a run of their own, since mismaClave() takes two Nulls as equal.
    for (size_t i = desde; i < hasta;) {
        size_t j = i + 1;
        while (j < hasta && mismaClave(orden[i]->*campo, orden[j]->*campo, fecha))
            ++j;
        nulosAlFinal(orden, i, j, clave + 1);
        i = j;
    }
}

// The groups of TSpoonLab: every column of the lines that splits a product, the line discount
// last, signed as the line's amount (a cancelling line keeps its original's share unsigned); the
// product's columns follow from its key.
const QString kVentasAgrupadas
    = QStringLiteral(
          "SELECT t.Categoria, t.Codigo, t.Departamento, t.Fecha, t.DptoOrigen, p.DptoDest, "
          "t.FK_CODUNIDAD, t.CatCombinado, t.CodCombinado, t.ImporteCombinado, t.DtoLinea, "
          "p.PrecioCoste, p.Descripcion, t.SumaDeUnidades, t.Total, c.DptoDest, p.NoEnviaConsumo "
          "FROM "
          "(SELECT t.Categoria, t.Codigo, t.Departamento, t.Fecha, t.DptoOrigen, t.FK_CODUNIDAD, "
          "t.CatCombinado, t.CodCombinado, t.ImporteCombinado, %1 AS DtoLinea, SUM(t.Unidades) AS "
          "SumaDeUnidades, SUM(t.Unidades * t.Importe) AS Total FROM TiraZ t WHERE t.Z = ? AND "
          "t.Departamento = ? GROUP BY t.Categoria, t.Codigo, t.Departamento, t.Fecha, "
          "t.DptoOrigen, "
          "t.FK_CODUNIDAD, t.CatCombinado, t.CodCombinado, t.ImporteCombinado, %1) t INNER "
          "JOIN Productos p ON p.IdCategoria = t.Categoria AND p.IdProducto = t.Codigo LEFT JOIN "
          "Productos c ON c.IdCategoria = t.CatCombinado AND c.IdProducto = t.CodCombinado ORDER "
          "BY ")
          .arg(data::CuotaDescuentoLineaSql(QStringLiteral("t")))
    + OrdenNuloPrimero({ QStringLiteral("t.Categoria"), QStringLiteral("t.Codigo"),
        QStringLiteral("t.Departamento"), QStringLiteral("t.Fecha"), QStringLiteral("t.DptoOrigen"),
        QStringLiteral("p.DptoDest"), QStringLiteral("t.FK_CODUNIDAD"),
        QStringLiteral("t.CatCombinado"), QStringLiteral("t.CodCombinado"),
        QStringLiteral("t.ImporteCombinado"), QStringLiteral("t.DtoLinea"),
        QStringLiteral("p.PrecioCoste"), QStringLiteral("p.Descripcion") });

// CCS's own grouping, for a Z whose groups the line discount splits: the database sums each
// of them, as units that are not whole must be summed for the same last digit.
const QString kConsumosAgrupados = QStringLiteral(
    "SELECT t.Categoria, t.Codigo, t.Departamento, t.Unidades, t.Total, p.DptoDest, "
    "t.FK_CODUNIDAD, t.CatCombinado, t.CodCombinado, t.ImporteCombinado, c.DptoDest, "
    "p.NoEnviaConsumo FROM (SELECT t.Categoria, t.Codigo, t.Departamento, t.Fecha, "
    "t.DptoOrigen, t.FK_CODUNIDAD, t.CatCombinado, t.CodCombinado, t.ImporteCombinado, "
    "SUM(t.Unidades) AS Unidades, SUM(t.Unidades * t.Importe) AS Total FROM TiraZ t WHERE "
    "t.Z = ? AND t.Departamento = ? GROUP BY t.Categoria, t.Codigo, t.Departamento, t.Fecha, "
    "t.DptoOrigen, t.FK_CODUNIDAD, t.CatCombinado, t.CodCombinado, t.ImporteCombinado) t "
    "INNER JOIN Productos p ON p.IdCategoria = t.Categoria AND p.IdProducto = t.Codigo LEFT "
    "JOIN Productos c ON c.IdCategoria = t.CatCombinado AND c.IdProducto = t.CodCombinado "
    "ORDER BY t.Categoria, t.Codigo, t.Departamento, t.Fecha, t.DptoOrigen, p.DptoDest, "
    "t.FK_CODUNIDAD, t.CatCombinado, t.CodCombinado, t.ImporteCombinado, c.DptoDest");

// A group as CCS takes it, with whether it is sent (not marked NoEnviaConsumo).
Result<std::pair<ConsumoAgrupado, bool>> consumo(const QVariant &categoria, const QVariant &codigo,
    const QVariant &departamento, const QVariant &unidades, const QVariant &total,
    const QVariant &dptoDest, const QVariant &unidad, const QVariant &catCombinado,
    const QVariant &codCombinado, const QVariant &importeCombinado,
    const QVariant &dptoDestCombinado, const QVariant &fuera)
{
    using R = Result<std::pair<ConsumoAgrupado, bool>>;
    ConsumoAgrupado c;
    c.categoria = categoria.toInt();
    c.codigo = codigo.toInt();
    c.departamento = departamento.toInt();
    c.sumaUnidades = unidades;
    auto suma = Importe::fromVariant(total, Importe());
    // A total that cannot be converted fails the whole read, so that no group goes out with a
    // made-up amount.
    if (!suma.ok())
        return R::failure(suma.error());
    c.total = *suma;
    c.dptoDest = dptoDest;
    c.unidad = unidad;
    c.catCombinado = catCombinado;
    c.codCombinado = codCombinado;
    c.importeCombinado = importeCombinado;
    c.dptoDestCombinado = dptoDestCombinado;
    // A group counts as sent only when its flag is 0. A Null flag counts as not sent, as a
    // condition `NoEnviaConsumo = 0` in SQL would have it.
    return std::pair { std::move(c), !fuera.isNull() && fuera.toInt() == 0 };
}

} // namespace

// Finds the entry of this Z and department, or adds an empty one. Adding may move the vector's
// entries, so a returned reference holds only until another Z is added; callers ask for it again
// after a read instead of keeping it.
ConsumosZLeidos::Leido &ConsumosZLeidos::de(const ZCerrada &z)
{
    for (Leido &l : m_leidos)
        if (l.z.z == z.z && l.z.departamento == z.departamento)
            return l;
    return m_leidos.emplace_back(Leido { z, nullptr, {}, false, {} });
}

// The promise must be given a value here: the members of Aparte are destroyed in reverse order, so
// `leidas` would wait for a thread that is itself still waiting for `z`. The empty value makes
// that thread return without reading.
ConsumosZLeidos::~ConsumosZLeidos()
{
    // The connection opened apart ends unused: destroying it waits for its thread.
    if (m_aparte)
        m_aparte->z.set_value(std::nullopt);
}

std::unique_ptr<ConsumosZLeidos::Aparte> ConsumosZLeidos::abre(Db &db)
{
    auto aparte = std::make_unique<Aparte>();
    aparte->de = db.settings();
    // The thread blocks on the future until a Z or an empty value arrives. The future is shared
    // because get() on a plain one cannot be called from a lambda that is not mutable.
    aparte->leidas = platform::readApart<std::shared_ptr<const VentasAgrupadasZ>>(
        db, [z = aparte->z.get_future().share()](Db &propia) -> Lectura {
            const std::optional<ZCerrada> cerrada = z.get();
            if (!cerrada)
                return Lectura::failure(QString());
            return LeeVentasAgrupadasZ(propia, *cerrada);
        });
    // Without a valid future there is no read to wait for. The null result is not an error: the
    // lines are then read on the caller's own connection when they are asked for.
    if (!aparte->leidas.valid())
        return nullptr;
    return aparte;
}

void ConsumosZLeidos::abreAparte(Db &db)
{
    ConsumosZLeidos *leidos = activa();
    // A connection already waiting is kept, so repeated calls do not open more.
    if (leidos && !leidos->m_aparte)
        leidos->m_aparte = abre(db);
}

void ConsumosZLeidos::adelanta(Db &db, const ZCerrada &z)
{
    ConsumosZLeidos *leidos = activa();
    if (!leidos || db.inTransaction())
        return;
    Leido &l = leidos->de(z);
    // Lines already read, or being read, are not asked for twice.
    if (l.ventas || l.adelantada.valid())
        return;
    std::unique_ptr<Aparte> aparte;
    // The waiting connection serves only its own database. For another one a new connection is
    // opened, and the first goes on waiting for a later Z or for the end of the scope.
    if (leidos->m_aparte && platform::sameDatabase(leidos->m_aparte->de, db.settings()))
        aparte = std::move(leidos->m_aparte);
    else
        aparte = abre(db);
    if (!aparte)
        return;
    // Setting the Z wakes the waiting thread. The future is then moved into the entry, so that
    // `aparte` can go at the end of this method without waiting for the query.
    aparte->z.set_value(z);
    l.adelantada = std::move(aparte->leidas);
}

// Tries three sources in turn: the read started by adelanta(), the rows kept in the scope, and a
// query on `db`. With no scope alive it queries each time.
Result<std::shared_ptr<const VentasAgrupadasZ>> LeeVentasAgrupadasZ(Db &db, const ZCerrada &z)
{
    using R = Result<std::shared_ptr<const VentasAgrupadasZ>>;
    ConsumosZLeidos *leidos = ConsumosZLeidos::activa();
    if (leidos) {
        ConsumosZLeidos::Leido &l = leidos->de(z);
        // This waits for the early read if it is still running. When it brings nothing, `l.ventas`
        // stays empty and the query below does the work.
        if (l.adelantada.valid()) {
            if (auto aparte = platform::takeApart(l.adelantada,
                    QStringLiteral("Cierre Z: las ventas agrupadas de la Z %1").arg(z.z)))
                l.ventas = std::move(*aparte);
        }
        if (l.ventas)
            return l.ventas;
    }
    auto ventas = std::make_shared<VentasAgrupadasZ>();
    auto st = db.visit(kVentasAgrupadas, { z.z, z.departamento }, [&](const RowView &f) {
        // The values fill the struct by position, so the SELECT list of kVentasAgrupadas and the
        // fields of VentaAgrupadaZ must change together: column 13 is the summed units, 15 the
        // component's destination and 16 the flag NoEnviaConsumo.
        VentaAgrupadaZ v { f.value(0), f.value(1), f.value(2), f.value(3), f.value(4), f.value(5),
            f.value(6), f.value(7), f.value(8), f.value(9), f.value(10), f.value(11), f.value(12),
            f.value(13), f.value(14), f.value(15), f.value(16) };
        // The groups without the discount come one after the other.
        if (ventas->unaPorGrupo && !ventas->filas.empty() && mismoConsumo(ventas->filas.back(), v))
            ventas->unaPorGrupo = false;
        // The row is stored after the comparison with the one before it. The same product at
        // discounts 0 and 10 gives two neighbouring rows equal for CCS, and `unaPorGrupo` becomes
        // false for the whole Z.
        ventas->filas.push_back(std::move(v));
        return true;
    });
    if (!st.ok())
        return data::falloLimpio<R>(st);
    std::shared_ptr<const VentasAgrupadasZ> leida = std::move(ventas);
    // Only a successful read is kept, so after a failure the next export that needs the lines
    // queries again.
    if (leidos)
        leidos->de(z).ventas = leida;
    return leida;
}

// Builds the groups from the rows already read when the discount splits none of them, and
// otherwise has the database group again. Either way the scope keeps the unfiltered result.
Result<std::vector<ConsumoAgrupado>> ConsumosAgrupadosZ(Db &db, const ZCerrada &z, bool soloConsumo)
{
    using R = Result<std::vector<ConsumoAgrupado>>;
    // The filter works on a copy and the kept rows retain their flag, so one read serves both the
    // calls that want all groups and those that want only the ones sent.
    auto filtra = [&](const std::vector<std::pair<ConsumoAgrupado, bool>> &leidas) {
        std::vector<ConsumoAgrupado> filas;
        filas.reserve(leidas.size());
        for (const auto &[c, envia] : leidas)
            if (envia || !soloConsumo)
                filas.push_back(c);
        return filas;
    };
    ConsumosZLeidos *consumosLeidos = ConsumosZLeidos::activa();
    if (consumosLeidos)
        if (const ConsumosZLeidos::Leido &l = consumosLeidos->de(z); l.consumos)
            return filtra(l.filas);

    auto ventas = LeeVentasAgrupadasZ(db, z);
    if (!ventas.ok())
        return R::failureOf(ventas);
    std::vector<std::pair<ConsumoAgrupado, bool>> leidas;
    if ((*ventas)->unaPorGrupo) {
        // Every product of the catalogue (the same inner join) in groups the discount does not
        // split: TSpoonLab's rows are CCS's, put in its order, whose Null comes last on
        // PostgreSQL.
        std::vector<const VentaAgrupadaZ *> orden;
        // Pointers are sorted instead of rows; they stay valid because `ventas` holds the rows
        // until the function returns.
        orden.reserve((*ventas)->filas.size());
        for (const VentaAgrupadaZ &v : (*ventas)->filas)
            orden.push_back(&v);
        if (db.engine() == platform::Engine::PostgreSQL)
            nulosAlFinal(orden, 0, orden.size(), 0);
        leidas.reserve(orden.size());
        for (const VentaAgrupadaZ *v : orden) {
            auto c = consumo(v->categoria, v->codigo, v->departamento, v->sumaUnidades, v->total,
                v->dptoDest, v->unidad, v->catCombinado, v->codCombinado, v->importeCombinado,
                v->dptoDestCombinado, v->noEnviaConsumo);
            if (!c.ok())
                return R::failureOf(c);
            leidas.push_back(std::move(*c));
        }
    } else {
        QString error;
        auto st = db.visit(kConsumosAgrupados, { z.z, z.departamento }, [&](const RowView &f) {
            auto c = consumo(f.value(0), f.value(1), f.value(2), f.value(3), f.value(4), f.value(5),
                f.value(6), f.value(7), f.value(8), f.value(9), f.value(10), f.value(11));
            // Returning false stops the visit. The conversion error is carried out in `error` and
            // checked apart from the status of the query.
            if (!c.ok()) {
                error = c.error();
                return false;
            }
            leidas.push_back(std::move(*c));
            return true;
        });
        if (!st.ok())
            return data::falloLimpio<R>(st);
        if (!error.isEmpty())
            return R::failure(error);
    }
    // The filter must run before `leidas` is moved into the scope's entry, which leaves it without
    // its rows.
    auto filas = filtra(leidas);
    if (consumosLeidos) {
        ConsumosZLeidos::Leido &l = consumosLeidos->de(z);
        l.filas = std::move(leidas);
        l.consumos = true;
    }
    return filas;
}

// Rounds once, after the division: 12.10 with a factor of 1.21 gives 10.00. With a factor of 1 or
// less nothing is divided, and 12.346 becomes 12.35 when `redondeaSinIva` is true, or else keeps
// the decimals of Importe.
Importe NetoIva(const Fraccion &importe, double f, bool redondeaSinIva)
{
    if (f > 1)
        return (importe / Fraccion::deReal(f)).redondea(2);
    return importe.redondea(redondeaSinIva ? 2 : Importe::kDecimales);
}

// Gathers the department's switch, its VAT factor and the groups, formats all the lines in memory
// and only then looks for the folder and appends, so that an earlier failure leaves the file as it
// was.
Status GeneraTraspasoCCS(Db &db, const ZCerrada &z)
{
    auto activo = data::ActivaTraspasoDpto(z.departamento);
    if (!activo.ok())
        return Status::failureOf(activo);
    auto f = data::DevuelveIva(z.departamento, false);
    if (!f.ok())
        return Status::failureOf(f);
    // False asks for every group, so products marked NoEnviaConsumo are written too.
    auto filas = ConsumosAgrupadosZ(db, z, false);
    if (!filas.ok())
        return Status::failureOf(filas);

    const QString fecha = z.fecha.toString(QStringLiteral("dd/MM/yyyy"));
    FicheroExportacion fichero;
    for (const ConsumoAgrupado &c : *filas) {
        const CasoComponente caso = CasoComponenteLinea(
            *activo, c.unidad, c.importeCombinado, c.codCombinado, c.catCombinado);
        if (!caso.escribe)
            continue;
        // The group's amount is split between product and component. With a total of 12.10, a
        // component amount of 2.42 and a factor of 1.21, `e` is 10.00 and `d` is 2.00, so the
        // sixth field carries 8.00 and the twelfth 2.00.
        const Importe e = NetoIva(Fraccion(c.total), *f, true);
        const Importe d = NetoIva(
            Fraccion(Importe::fromVariant(c.importeCombinado, Importe()).valueOr({})), *f, false);
        // The thirteen fields are positional, and both the product and its component go with the
        // code before the family, the reverse of the order the groups are sorted in. A missing
        // component destination is written as "0", while a missing component amount stays blank.
        fichero.lineaCampos({
            fecha,
            QString::number(c.departamento),
            QString::number(c.codigo),
            QString::number(c.categoria),
            common::TextoDeValor(c.sumaUnidades),
            common::ImporteLlano(e - d),
            common::TextoDeValor(c.dptoDest),
            caso.unidad,
            common::TextoDeValor(c.codCombinado),
            common::TextoDeValor(c.catCombinado),
            caso.unidadesComponente ? common::TextoDeValor(c.sumaUnidades) : QStringLiteral("0"),
            c.importeCombinado.isNull() ? QString() : common::ImporteLlano(d),
            c.dptoDestCombinado.isNull() ? QStringLiteral("0")
                                         : QString::number(c.dptoDestCombinado.toLongLong()),
        });
    }
    // Having no lines is a success, and it returns before the folder is looked up, so a Z without
    // consumption does not fail over its folder setting.
    if (fichero.vacio())
        return {};
    auto carpeta = CarpetaTraspasoCCS();
    if (!carpeta.ok())
        return Status::failureOf(carpeta);
    // The name comes from the date of the Z, so several of the same date share one file, even when
    // one is exported on a later day.
    return AnadeFicheroZ(db, z, QStringLiteral("CCS"), fichero,
        *carpeta + z.fecha.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".txt"));
}

namespace {

// escrito() and anota() must be given this same mark, or the file just written would not be
// recognised.
constexpr char kArticulosCCS[] = "ArticulosCCS";

} // namespace

// Builds the whole catalogue in memory and replaces the file at the end, so a failed query or an
// unreadable price leaves the previous one in place.
Status GeneraArticulosCCS(Db &db)
{
    auto carpeta = CarpetaTraspasoCCS();
    if (!carpeta.ok())
        return Status::failureOf(carpeta);
    const QString ruta = *carpeta + QStringLiteral("Articulos.txt");
    // The content does not depend on a Z, so a file already noted as written under this mark is
    // not built again.
    if (FicherosReemplazados::escrito(ruta, kArticulosCCS))
        return {};
    FicheroExportacion fichero;
    QString error;
    auto st = db.visit(
        QStringLiteral("SELECT IdProducto, IdCategoria, Descripcion, Precio, Precio1, "
                       "Precio2, Precio3, Precio4, Precio5, Precio6, Precio7, "
                       "Precio8, Unidad_Compra FROM Productos ORDER BY "
                       "IdCategoria, IdProducto"),
        {}, [&](const RowView &f) {
            QStringList campos { f.value(0).toString(), f.value(1).toString(),
                common::PrimeraLineaTexto(f.value(2).toString()) };
            // Columns 3 to 11 are the nine prices, Precio and Precio1 to Precio8. A Null price
            // still adds an empty field, since skipping it would shift the ones after it.
            for (int i = 3; i < 12; ++i) {
                if (f.isNull(i)) {
                    campos << QString();
                    continue;
                }
                auto precio = Importe::fromVariant(f.value(i));
                if (!precio.ok()) {
                    error = precio.error();
                    return false;
                }
                campos << common::ImporteLlano(*precio);
            }
            // The last field is "C" when Unidad_Compra is other than 0, and blank for 0 or Null.
            campos << (!f.isNull(12) && f.value(12).toInt() != 0 ? QStringLiteral("C") : QString());
            fichero.lineaCampos(campos);
            return true;
        });
    if (!st.ok())
        return data::falloLimpio<Status>(st);
    if (!error.isEmpty())
        return Status::failure(error);
    if (Status escrito = fichero.reemplaza(ruta); !escrito.ok())
        return escrito;
    // Noted only after the replacement succeeded, so that a failed write is tried again by the
    // next call.
    FicherosReemplazados::anota(ruta, kArticulosCCS);
    return {};
}

bool TraspasoCCSActivo()
{
    // Any text other than "0" turns the export on, an empty one included.
    return terminal::Param.lTraspasoCCS != u"0";
}

Status ExportaConArticulosCCS(
    Db &db, const ZCerrada &z, Status (*fichero)(Db &, const ZCerrada &), const QString &nombre)
{
    // `fichero` runs only when the article file is in place. A failure of either step is reported
    // with the same prefix, so for "CCS" the message starts "No se ha podido hacer el traspaso
    // CCS:".
    Status st = GeneraArticulosCCS(db);
    if (st.ok())
        st = fichero(db, z);
    if (!st.ok())
        return Status::failure(
            QStringLiteral("No se ha podido hacer el traspaso %1: %2").arg(nombre, st.error()));
    return {};
}

Status ExportaCCS(Db &db, const ZCerrada &z)
{
    return ExportaConArticulosCCS(db, z, GeneraTraspasoCCS, QStringLiteral("CCS"));
}

} // namespace kuz::closing
