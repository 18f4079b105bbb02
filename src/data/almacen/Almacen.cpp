#include "data/almacen/Almacen.h"

#include "data/catalogo/FallosSentencia.h"

#include <QSqlRecord>

namespace kuz::data {

using namespace platform;

namespace {

Result<Importe> precioCoste(Db &db, int familia, int articulo)
{
    auto v = db.scalar(QStringLiteral("SELECT PRECIO_COSTE FROM ALM_ARTICULOS WHERE IdFamilia = ? "
                                      "AND IdProducto = ?"),
        { familia, articulo });
    if (!v.ok())
        return Result<Importe>::failure(v.error());
    return Importe::fromVariant(*v, Importe());
}

Status escrito(Db &db, const Result<int> &hecho, DbError *fallo = nullptr)
{
    if (!hecho.ok())
        return falloSentencia(db, fallo);
    return {};
}

} // namespace

Result<Rows> FamiliasAlmacen(Db &db)
{
    return db.query(
        QStringLiteral("SELECT IdFamilia, Descripcion FROM ALM_Familias ORDER BY IdFamilia"));
}

Status GuardaFamiliaAlmacen(
    Db &db, int codigo, const QString &descripcion, bool alta, DbError *fallo)
{
    if (!alta)
        return cambioPorClave(db,
            db.exec(QStringLiteral("UPDATE ALM_Familias SET Descripcion = ? WHERE IdFamilia = ?"),
                { descripcion, codigo }),
            fallo);
    return escrito(db,
        db.exec(QStringLiteral("INSERT INTO ALM_Familias (IdFamilia, Descripcion) VALUES (?, ?)"),
            { codigo, descripcion }),
        fallo);
}

Result<Rows> ArticulosFamiliaAlmacen(Db &db, int familia)
{
    return db.query(QStringLiteral("SELECT * FROM ALM_ARTICULOS WHERE IdFamilia = ? "
                                   "ORDER BY IdProducto"),
        { familia });
}

Status GuardaArticuloAlmacen(Db &db, const ArticuloAlmacen &a, bool alta, DbError *fallo)
{
    if (!alta)
        return cambioPorClave(db,
            db.exec(QStringLiteral("UPDATE ALM_ARTICULOS SET Descripcion = ?, PRECIO_COSTE = ?, "
                                   "Unidad = ? WHERE IdFamilia = ? AND IdProducto = ?"),
                { a.descripcion, a.precioCoste.toVariant(), a.unidad, a.familia, a.codigo }),
            fallo);
    return escrito(db,
        db.exec(QStringLiteral("INSERT INTO ALM_ARTICULOS (IdFamilia, IdProducto, Descripcion, "
                               "PRECIO_COSTE, Unidad) VALUES (?, ?, ?, ?, ?)"),
            { a.familia, a.codigo, a.descripcion, a.precioCoste.toVariant(), a.unidad }),
        fallo);
}

Result<QString> CodigoPropuestoArticulo(Db &db, int familia)
{
    auto v
        = db.scalar(QStringLiteral("SELECT MAX(IdProducto) FROM ALM_ARTICULOS WHERE IdFamilia = ?"),
            { familia });
    if (!v.ok())
        return Result<QString>::failure(v.error());
    if (v->isNull())
        return QString::number(familia) + QStringLiteral("01");
    return QString::number(v->toLongLong() + 1);
}

Result<QStringList> UnidadesMedida(Db &db)
{
    auto filas = db.query(QStringLiteral("SELECT Unidad FROM Unidad_Medida ORDER BY ID"));
    if (!filas.ok())
        return Result<QStringList>::failure(filas.error());
    QStringList unidades;
    for (const QSqlRecord &r : *filas)
        unidades << r.value(0).toString();
    return unidades;
}

Result<Rows> BuscaArticulosAlmacen(Db &db, const QString &patron)
{
    if (patron.isEmpty())
        return db.query(QStringLiteral("SELECT IdProducto, IdFamilia, Descripcion FROM "
                                       "ALM_ARTICULOS ORDER BY IdFamilia, IdProducto"));
    return db.query(QStringLiteral("SELECT IdProducto, IdFamilia, Descripcion FROM ALM_ARTICULOS "
                                   "WHERE lower(Descripcion) LIKE '%' || lower(?) || '%' "
                                   "ESCAPE '\\' ORDER BY IdFamilia, IdProducto"),
        // Lowered here too: SQLite's lower() leaves accented capitals as they are.
        { patron.toLower() });
}

Result<Rows> MovimientosAlmacenDia(Db &db, int departamento, const QDate &fecha)
{
    return db.query(QStringLiteral("SELECT * FROM ALM_EntSal WHERE Fecha = ? AND "
                                   "Id_Departamento = ? ORDER BY ID"),
        { fecha, departamento });
}

Status RegistraEntradaAlmacen(Db &db, const EntradaAlmacen &e)
{
    const auto precio = precioCoste(db, e.familia, e.articulo);
    if (!precio.ok())
        return Status::failureOf(precio);
    const Importe coste = precio->multiplica((e.entrada - e.salida).toDouble());
    const auto hecho = db.exec(
        QStringLiteral("INSERT INTO ALM_EntSal (Fecha, Id_Departamento, IdFamilia, IdPlato, "
                       "DescPlato, Entrada, Salida, Coste, Unidad) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                       "?) ON CONFLICT (Fecha, Id_Departamento, IdFamilia, IdPlato) DO UPDATE SET "
                       "Entrada = excluded.Entrada, Salida = excluded.Salida, "
                       "Unidad = excluded.Unidad, Coste = excluded.Coste"),
        { e.fecha, e.departamento, e.familia, e.articulo, e.descripcion, e.entrada.toVariant(),
            e.salida.toVariant(), coste.toVariant(), e.unidad });
    return escrito(db, hecho);
}

Status RegistraSalidaAlmacen(Db &db, qint64 id, Importe salida)
{
    // One statement: the cost comes from the entry the row holds as it is written, so an entry
    // another terminal records meanwhile is never costed from the one read before it.
    const auto hecho = db.exec(
        QStringLiteral("UPDATE ALM_EntSal SET Salida = ?, Coste = ROUND(CAST(COALESCE((SELECT "
                       "a.PRECIO_COSTE FROM ALM_ARTICULOS a WHERE a.IdFamilia = "
                       "ALM_EntSal.IdFamilia AND a.IdProducto = ALM_EntSal.IdPlato), 0) * "
                       "(COALESCE(Entrada, 0) - CAST(? AS NUMERIC)) AS NUMERIC), 4) WHERE ID = ?"),
        { salida.toVariant(), salida.toVariant(), id });
    if (!hecho.ok())
        return escrito(db, hecho);
    if (*hecho == 0)
        return Status::failure(QStringLiteral("El movimiento ya no existe."));
    return {};
}

Status BorraMovimientoAlmacen(Db &db, qint64 id)
{
    return escrito(db, db.exec(QStringLiteral("DELETE FROM ALM_EntSal WHERE ID = ?"), { id }));
}

} // namespace kuz::data
