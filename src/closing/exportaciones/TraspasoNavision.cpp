/*
 * Writes two fixed-width text files: the units sold per product, appended to a file named after a
 * date, and the products modified today, which replace the previous article file. Sales come from
 * the groups already read for a Z or from a query of this file's own, and both routes format their
 * records through lineaVentas and write them through escribeVentas. TraspasoNavisionZ logs the
 * sales part of a Z, so a retry goes straight to the articles. FicherosNavision does the same work
 * for lines no Z has moved yet, without a log.
 */
#include "closing/exportaciones/TraspasoNavision.h"

#include "closing/exportaciones/FicheroExportacion.h"
#include "closing/exportaciones/TraspasoCCS.h"
#include "common/Numeros.h"
#include "common/Texto.h"
#include "platform/core/Clock.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"

#include <QSqlRecord>

using kuz::platform::Clock;
using kuz::platform::Db;
using kuz::platform::Result;
using kuz::platform::Status;

namespace kuz::closing {

namespace {

// This text and kParteVentas form the key under which a Z's sales are logged. The check and the
// mark must use the same pair, or a finished part is not found again.
const QString kTipo = QStringLiteral("Navision");
const QString kParteVentas = QStringLiteral("Ventas");

// Adds the prefix once: errors from other modules pass through here, while a Status from this
// file's own helpers already carries it and is returned as it is.
Status fallo(const QString &motivo)
{
    return Status::failure(QStringLiteral("Traspaso a Navision: ") + motivo);
}

// The units of a product per ticket date; the other grouping columns split a product into
// several lines as the CCS export does (origin department, serving unit, combined component).
// The lines are summed before the product is joined, once per group instead of once per line:
// its destination follows from its key. `tabla` is one of the two line tables, never data.
QString consultaVentas(const char *tabla, const char *condicion)
{
    // Built once, since the order is the same for both tables. Its t columns are those of the
    // summed subquery, which is again called t, so a column used here must also be selected inside
    // it.
    static const QString orden = OrdenNuloPrimero({ QStringLiteral("t.Categoria"),
        QStringLiteral("t.Codigo"), QStringLiteral("t.Departamento"), QStringLiteral("t.Fecha"),
        QStringLiteral("t.DptoOrigen"), QStringLiteral("p.DptoDest"),
        QStringLiteral("t.FK_CODUNIDAD"), QStringLiteral("t.CatCombinado"),
        QStringLiteral("t.CodCombinado"), QStringLiteral("t.ImporteCombinado") });
    // Lines of 2 and 3 units with the same key become one row of 5; a different ticket date or
    // component keeps them apart. The placeholders in the condition are bound by the caller, in
    // the order they appear.
    return QStringLiteral(
        "SELECT t.Categoria, t.Codigo, t.SumaDeUnidades, t.Departamento, t.Fecha FROM (SELECT "
        "t.Categoria, t.Codigo, t.Departamento, t.Fecha, t.DptoOrigen, t.FK_CODUNIDAD, "
        "t.CatCombinado, t.CodCombinado, t.ImporteCombinado, SUM(t.Unidades) AS SumaDeUnidades "
        "FROM %1 t WHERE %2 GROUP BY t.Categoria, t.Codigo, t.Departamento, t.Fecha, "
        "t.DptoOrigen, t.FK_CODUNIDAD, t.CatCombinado, t.CodCombinado, t.ImporteCombinado) t "
        "INNER JOIN Productos p ON p.IdCategoria = t.Categoria AND p.IdProducto = t.Codigo ORDER "
        "BY %3")
        .arg(QLatin1String(tabla), QLatin1String(condicion), orden);
}

Result<QString> carpetaNavision()
{
    return CarpetaParametroExportacion(QStringLiteral("lRutaTraspasoNavision"));
}

// Sales: date, product key (code, then category), department, whole units; 54 characters.
void lineaVentas(FicheroExportacion &fichero, const QVariant &categoria, const QVariant &codigo,
    const QVariant &unidades, const QVariant &departamento, const QVariant &fecha)
{
    // The widths 10, 20, 10 and 10 make 50, and the separator after each of the four fields brings
    // the record to 54. Units are rounded after the sum, so two lines of 0.5 in one group give 1;
    // rounding before the cast matters because qint64 alone would cut the decimals.
    fichero.lineaCampos({ CampoFijo(Db::toDate(fecha).toString(QStringLiteral("dd/MM/yyyy")), 10),
        CampoFijo(codigo.toString() + categoria.toString(), 20),
        CampoFijo(departamento.toString(), 10),
        CampoFijo(QString::number(qint64(common::RedondeaPar(unidades.toDouble()))), 10) });
}

// The file named after `fecha`; a Z's sales (`z`) reach it once.
Status escribeVentas(
    Db &db, const FicheroExportacion &fichero, const QDate &fecha, const ZCerrada *z = nullptr)
{
    if (fichero.vacio())
        return {};
    auto carpeta = carpetaNavision();
    if (!carpeta.ok())
        return fallo(carpeta.error());
    const QString ruta
        = *carpeta + fecha.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".txt");
    // With a Z the append goes through AnadeFicheroZ, which knows the Z and the export type;
    // without one, each call appends the buffer again.
    const Status escrito = z ? AnadeFicheroZ(db, *z, kTipo, fichero, ruta) : fichero.anade(ruta);
    return escrito.ok() ? escrito : fallo(escrito.error());
}

Status leeVentas(
    Db &db, const QString &sql, const QVariantList &valores, FicheroExportacion &fichero)
{
    // The positions follow the SELECT of consultaVentas: category, code, units, department, date.
    // Both must change together.
    const Status leido = db.forEach(sql, valores, [&](const QSqlRecord &r) {
        lineaVentas(fichero, r.value(0), r.value(1), r.value(2), r.value(3), r.value(4));
        return true;
    });
    return leido.ok() ? leido : fallo(leido.error());
}

} // namespace

Status GeneraTraspasoNavision(Db &db, const ZCerrada &z)
{
    auto ventas = LeeVentasAgrupadasZ(db, z);
    if (!ventas.ok())
        return fallo(ventas.error());
    FicheroExportacion fichero;
    // The shared groups are also split by line discount, so they serve here just when unaPorGrupo
    // holds. Otherwise one product group could give several records, and the query sums it again
    // without the discount.
    if ((*ventas)->unaPorGrupo) {
        // TSpoonLab's groups are these, in this order, when no discount splits them.
        for (const VentaAgrupadaZ &v : (*ventas)->filas)
            lineaVentas(fichero, v.categoria, v.codigo, v.sumaUnidades, v.departamento, v.fecha);
    } else if (Status s = leeVentas(db, consultaVentas("TiraZ", "t.Z = ? AND t.Departamento = ?"),
                   { z.z, z.departamento }, fichero);
               !s.ok())
        return s;
    return escribeVentas(db, fichero, z.fecha, &z);
}

// The date names the file and does not filter the lines: the query takes what Tira holds for the
// department, and each record keeps its own ticket date.
Status GeneraTraspasoNavision(Db &db, int departamento, const QDate &fecha)
{
    FicheroExportacion fichero;
    if (Status s
        = leeVentas(db, consultaVentas("Tira", "t.Departamento = ?"), { departamento }, fichero);
        !s.ok())
        return s;
    return escribeVentas(db, fichero, fecha);
}

Status GeneraArticulosNavision(Db &db)
{
    FicheroExportacion fichero;
    const Status leido = db.forEach(
        QStringLiteral("SELECT IdProducto, IdCategoria, Descripcion, Tipo, CodigoBarras FROM "
                       "Productos WHERE Fecha_Modificado = ? ORDER BY IdProducto"),
        { Clock::today() }, [&](const QSqlRecord &r) {
            const QString categoria = r.value(1).toString();
            const QString barras = r.value(4).toString();
            // A barcode takes the place of the built key. Without one, category 4 and product 17
            // give "417".
            const QString clave = barras.isEmpty() ? categoria + r.value(0).toString() : barras;
            // Tipo 1 is written as "B"; other values, Null included, give "F".
            const bool bebida = !r.isNull(3) && r.value(3).toInt() == 1;
            fichero.lineaCampos({ CampoFijo(clave, 20),
                CampoFijo(common::PrimeraLineaTexto(r.value(2).toString()), 50),
                CampoFijo(categoria, 10), CampoFijo(QStringLiteral("0"), 10),
                bebida ? QStringLiteral("B") : QStringLiteral("F") });
            return true;
        });
    if (!leido.ok())
        return fallo(leido.error());
    auto carpeta = carpetaNavision();
    if (!carpeta.ok())
        return fallo(carpeta.error());
    const QString ruta = *carpeta + QStringLiteral("Articulos.txt");
    // There is no test for an empty buffer, unlike with the sales: on a day without modified
    // products the file is still replaced, so earlier articles do not remain in it.
    const Status escrito = fichero.reemplaza(ruta);
    if (!escrito.ok())
        return fallo(escrito.error());
    // A folder shared with CCS's article file now holds this one.
    FicherosReemplazados::anota(ruta, "ArticulosNavision");
    return escrito;
}

Status TraspasoNavisionZ(Db &db, const ZCerrada &z)
{
    auto hecha = ExportacionZHecha(db, z, kTipo, kParteVentas);
    if (!hecha.ok())
        return fallo(hecha.error());
    if (!*hecha) {
        if (Status s = GeneraTraspasoNavision(db, z); !s.ok())
            return s;
        // Marked after the append succeeds; marking first would make a retry skip sales that never
        // reached the file. A Z without sales is marked too, because writing nothing counts as
        // success.
        if (Status s = MarcaExportacionZHecha(db, z, kTipo, kParteVentas); !s.ok())
            return fallo(s.error());
    }
    // Outside the check, so a retry after a failed article file writes it again without touching
    // the sales.
    return GeneraArticulosNavision(db);
}

Status FicherosNavision(Db &db, int departamento)
{
    // A failure in the sales returns before the article file is replaced.
    if (Status s = GeneraTraspasoNavision(db, departamento, Clock::today()); !s.ok())
        return s;
    return GeneraArticulosNavision(db);
}

} // namespace kuz::closing
