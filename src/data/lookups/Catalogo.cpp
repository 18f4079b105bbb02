/*
 * Answers small questions about clients, tables, products and stock, mostly with one value from
 * one row. Many go through firstValue, which keeps a failure, a missing row and a Null apart; the
 * helpers above it and the functions themselves then decide what each case means. The rest ask
 * terminal::ConexionBD() directly. When changing a lookup, check its handling of a missing row and
 * of Null, because these differ from one function to another.
 */
#include "data/lookups/Catalogo.h"

#include "data/lookups/Lectura.h"
#include "platform/core/Clock.h"
#include "terminal/Globals.h"

#include <QSqlRecord>

#include <optional>

namespace kuz::data {

using platform::Clock;

namespace {

QString emptyValue(const char *column, const char *table)
{
    return QStringLiteral("El campo %1 de %2 está vacío.")
        .arg(QLatin1String(column), QLatin1String(table));
}

// The first column of the first row: nullopt when there is no row. Inside a scope of repeated
// readings of the table, asked once.
Result<std::optional<QVariant>> firstValue(const QString &sql, const QVariantList &params)
{
    // The result has three layers: the Result fails with the query, the optional is empty without
    // a row, and the QVariant inside may still be Null. Callers have to test them in that order.
    auto row = lectura::fila(sql, params);
    if (!row.ok())
        return Result<std::optional<QVariant>>::failure(row.error());
    if (!row.value())
        return std::optional<QVariant>();
    return std::optional<QVariant>(row.value()->value(0));
}

// The first column of the first row through `read`: `missing` without a row, an error when
// it is Null.
template <typename T, typename Read>
Result<T> valueOrError(const QString &sql, const QVariantList &params, T missing,
    const char *column, const char *table, Read read)
{
    // Only a missing row gives `missing`; a Null in a row that exists is an error naming the
    // column and table. `read` returns a Result itself, so a conversion that fails reaches the
    // caller as a failure.
    auto v = firstValue(sql, params);
    if (!v.ok())
        return Result<T>::failure(v.error());
    if (!v.value())
        return missing;
    if (v.value()->isNull())
        return Result<T>::failure(emptyValue(column, table));
    return read(*v.value());
}

Result<QString> textOrError(const QString &sql, const QVariantList &params, const QString &missing,
    const char *column, const char *table)
{
    return valueOrError<QString>(sql, params, missing, column, table,
        [](const QVariant &v) -> Result<QString> { return v.toString(); });
}

// A missing row counts as 0.0, while a Null does not.
Result<double> numberOrError(
    const QString &sql, const QVariantList &params, const char *column, const char *table)
{
    return valueOrError<double>(sql, params, 0.0, column, table,
        [](const QVariant &v) -> Result<double> { return v.toDouble(); });
}

Result<Importe> amountOrError(
    const QString &sql, const QVariantList &params, const char *column, const char *table)
{
    return valueOrError<Importe>(sql, params, Importe(), column, table,
        [](const QVariant &v) { return Importe::fromVariant(v); });
}

Result<bool> exists(const QString &sql, const QVariantList &params)
{
    auto v = firstValue(sql, params);
    if (!v.ok())
        return Result<bool>::failure(v.error());
    // Tests whether the optional holds something, not what it holds: a row whose first column is 0
    // or Null would also count as existing.
    return bool(v.value());
}

} // namespace

// An unknown client gives a null text with success, while a client whose NIF is Null gives a
// failure.
Result<QString> NIFCliente(int idCliente)
{
    return textOrError(QStringLiteral("SELECT NIF FROM Clientes WHERE Idcliente = ? LIMIT 1"),
        { idCliente }, QString(), "NIF", "Clientes");
}

Result<QString> NombreCliente(int idCliente)
{
    return textOrError(QStringLiteral("SELECT Nombre FROM Clientes WHERE Idcliente = ? LIMIT 1"),
        { idCliente }, QString(), "Nombre", "Clientes");
}

Result<int> DevuelveTarjetaFidelizacion(int idCliente)
{
    auto v = firstValue(
        QStringLiteral("SELECT IdTarjeta FROM TarjetasFidelizacion WHERE FkCliente = ? LIMIT 1"),
        { idCliente });
    if (!v.ok())
        return Result<int>::failure(v.error());
    // Here a missing row and a Null are treated alike, so 0 means that no card was found and is
    // never an error.
    if (!v.value() || v.value()->isNull())
        return 0;
    return v.value()->toInt();
}

Result<Importe> SaldoAbonado(int idAbonado)
{
    // Today from the terminal's clock, from midnight; rows without an expiry never count.
    auto v = terminal::ConexionBD().scalar(
        QStringLiteral("SELECT COALESCE(SUM(IMPORTE_OPERACION), 0) FROM DetalleCargosAbonados "
                       "WHERE FK_IDABONADO = ? AND UTILIZADA = 0 AND FECHA_CADUCIDAD >= ?"),
        { idAbonado, Clock::today() });
    if (!v.ok())
        return Result<Importe>::failure(v.error());
    // COALESCE turns the sum over no rows into 0. The expiry day itself counts: on the 10th, an
    // operation expiring on the 10th is added and one that expired on the 9th is not.
    return Importe::fromVariant(*v, Importe());
}

Result<QString> DescripcionCategoria(int idCategoria)
{
    return textOrError(
        QStringLiteral("SELECT Descripcion FROM Categorias WHERE IdCategoria = ? LIMIT 1"),
        { idCategoria }, QString(), "Descripcion", "Categorias");
}

Result<QString> DescripcionDescuento(int idCodigoDto)
{
    // The default text covers only a code without a row; a discount whose Descripcion is Null
    // still fails.
    return textOrError(
        QStringLiteral("SELECT Descripcion FROM Descuentos WHERE IdCodigoDto = ? LIMIT 1"),
        { idCodigoDto }, QStringLiteral("Sin Descripcion"), "Descripcion", "Descuentos");
}

Result<QString> NumMesaPlano(int departamento, int mesa, const QString &plano)
{
    // The statement asks for the plan before the table, the reverse of this function's parameters,
    // so the list of values is ordered by the statement.
    auto v = firstValue(
        QStringLiteral("SELECT NumMesa FROM PlanningMesa WHERE Departamento = ? AND FK_Plano = ? "
                       "AND Mesa = ? LIMIT 1"),
        { departamento, plano, mesa });
    if (!v.ok())
        return Result<QString>::failure(v.error());
    if (!v.value() || v.value()->isNull())
        return QString();
    return v.value()->toString();
}

Result<int> DptoOrigenMesaPlano(int departamento, int mesa, const QString &plano)
{
    auto v = firstValue(
        QStringLiteral(
            "SELECT DptoOrigen FROM PlanningMesa WHERE Departamento = ? AND FK_Plano = ? "
            "AND Mesa = ? LIMIT 1"),
        { departamento, plano, mesa });
    if (!v.ok())
        return Result<int>::failure(v.error());
    // The caller gets 0 for a table not on the plan, for a Null origin and for a stored 0 alike.
    if (!v.value() || v.value()->isNull())
        return 0;
    return v.value()->toInt();
}

Result<bool> MesaImpresa(int departamento, const QString &mesa)
{
    // The line with the lowest Secuencia answers for the whole table: if the first has lImpreso 1
    // and a later one 0, the result is true. A table without lines is not printed, but a Null in
    // that first line is a failure.
    auto v = firstValue(
        QStringLiteral("SELECT lImpreso FROM TiraAbierta WHERE Departamento = ? AND Mesa = ? "
                       "ORDER BY Secuencia LIMIT 1"),
        { departamento, mesa });
    if (!v.ok())
        return Result<bool>::failure(v.error());
    if (!v.value())
        return false;
    if (v.value()->isNull())
        return Result<bool>::failure(emptyValue("lImpreso", "TiraAbierta"));
    return v.value()->toInt() != 0;
}

Result<bool> ExisteMesaAbierta(int departamento, const QString &mesa)
{
    // Spaces around the typed name are cut, so " 12 " asks for "12"; the stored column is compared
    // as it is.
    return exists(
        QStringLiteral("SELECT 1 FROM TiraAbierta WHERE Departamento = ? AND Mesa = ? LIMIT 1"),
        { departamento, mesa.trimmed() });
}

Result<int> SiguientePlatoMenu(int idOrigen)
{
    auto n = terminal::ConexionBD().scalar(
        QStringLiteral("SELECT COUNT(*) FROM TiraAbierta t INNER JOIN Productos p "
                       "ON p.IdCategoria = t.Categoria AND p.IdProducto = t.Codigo "
                       "WHERE t.ID_Origen = ? AND p.EsPlatoMenu <> 0"),
        { idOrigen });
    if (!n.ok())
        return Result<int>::failure(n.error());
    // Counts the lines under `idOrigen` whose product is a menu dish and adds one: none gives 1,
    // three give 4. The inner join leaves out lines whose product is not in Productos.
    return n->toInt() + 1;
}

Result<QString> CargaConceptosDesayunoTurno(
    int, const QString &turno, std::array<QString, 10> &conceptos, std::array<int, 10> &servicios)
{
    auto row = terminal::ConexionBD().first(
        QStringLiteral("SELECT * FROM ConceptosDesayunos WHERE Turno = ? LIMIT 1"), { turno });
    if (!row.ok())
        return Result<QString>::failure(row.error());
    // Success with the caller's arrays untouched. The returned text is empty in this case and
    // after a full load, so it does not tell the two apart. The blank turn is tested after the
    // query, so a database error is reported first.
    if (!row.value() || turno.trimmed().isEmpty())
        return QString();
    const QSqlRecord &r = *row.value();
    // Filled aside first, so that a failure leaves the caller's arrays as they were.
    std::array<QString, 10> c;
    // The braces set every count to 0, which the loop relies on when it skips a Null concept.
    std::array<int, 10> s {};
    for (int n = 1; n <= 10; ++n) {
        // Columns run from 1 and the arrays from 0, so Concepto1 goes to index 0. A Null concept
        // becomes "0" and its services are not looked at; a concept that is present must have its
        // services, or the whole load fails.
        const QVariant concepto = r.value(QStringLiteral("Concepto%1").arg(n));
        if (concepto.isNull()) {
            c[n - 1] = QStringLiteral("0");
            continue;
        }
        const QVariant serv = r.value(QStringLiteral("ServiciosConcepto%1").arg(n));
        if (serv.isNull())
            return Result<QString>::failure(
                QStringLiteral("El campo ServiciosConcepto%1 de ConceptosDesayunos está vacío.")
                    .arg(n));
        c[n - 1] = concepto.toString();
        s[n - 1] = serv.toInt();
    }
    conceptos = c;
    servicios = s;
    return QString();
}

Result<QString> CargaConceptosDesayuno(int, std::array<QString, 8> &conceptos)
{
    // There is no turn and no ORDER BY, so if the table holds several rows the engine decides
    // which one is read.
    auto row
        = terminal::ConexionBD().first(QStringLiteral("SELECT * FROM ConceptosDesayunos LIMIT 1"));
    if (!row.ok())
        return Result<QString>::failure(row.error());
    if (!row.value())
        return QString();
    // Writes straight into the caller's array, since no step of this loop can fail; only the first
    // eight concepts are taken.
    for (int n = 1; n <= 8; ++n) {
        const QVariant v = row.value()->value(QStringLiteral("Concepto%1").arg(n));
        conceptos[n - 1] = v.isNull() ? QStringLiteral("0") : v.toString();
    }
    return QString();
}

Result<bool> ProductoEnTiraZ(int familia, int producto)
{
    return exists(QStringLiteral("SELECT 1 FROM TiraZ WHERE Categoria = ? AND Codigo = ? LIMIT 1"),
        { familia, producto });
}

Result<bool> ProductoEnTiraZFechas(
    int familia, int producto, const QDate &desde, const QDate &hasta)
{
    // Both ends are included, so the same date in `desde` and `hasta` searches that single day.
    return exists(
        QStringLiteral("SELECT 1 FROM TiraZ WHERE Categoria = ? AND Codigo = ? AND FechaHotel >= ? "
                       "AND FechaHotel <= ? LIMIT 1"),
        { familia, producto, desde, hasta });
}

Result<double> ExistenciaProducto(int familia, int producto)
{
    // The latest date wins and, within one date, the highest ID. A product without inventory rows
    // has a stock of 0.
    return numberOrError(
        QStringLiteral("SELECT EXISTENCIA_FINAL FROM Inventario WHERE IDCATEGORIA = ? "
                       "AND IDPRODUCTO = ? ORDER BY Fecha DESC, ID DESC LIMIT 1"),
        { familia, producto }, "EXISTENCIA_FINAL", "Inventario");
}

// The product comes before the family here, the opposite of ExistenciaProducto. Both are int, so
// the compiler does not notice a swapped call.
Result<Importe> PrecioCosteArticuloAlmacen(int idProducto, int idFamilia)
{
    return amountOrError(
        QStringLiteral("SELECT PRECIO_COSTE FROM ALM_ARTICULOS WHERE IdProducto = ? "
                       "AND IdFamilia = ? LIMIT 1"),
        { idProducto, idFamilia }, "PRECIO_COSTE", "ALM_ARTICULOS");
}

Result<int> SiguienteIdArticuloAlmacen(int idFamilia)
{
    auto v = terminal::ConexionBD().scalar(
        QStringLiteral("SELECT MAX(IdProducto) + 1 FROM ALM_ARTICULOS WHERE IdFamilia = ?"),
        { idFamilia });
    if (!v.ok())
        return Result<int>::failure(v.error());
    // MAX over no rows still returns one row, holding NULL, so an empty family shows up here and
    // is an error instead of starting at 1. With a highest IdProducto of 41 the result is 42; gaps
    // below it are not reused.
    if (v->isNull())
        return Result<int>::failure(
            QStringLiteral("La familia de almacén %1 no tiene artículos.").arg(idFamilia));
    return v->toInt();
}

} // namespace kuz::data
