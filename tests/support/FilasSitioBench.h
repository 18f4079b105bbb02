#pragma once

// The rows of a benchmark's site, with no benchmark library: a batched row inserter, the charge
// benchmarks' catalogue and open tables, and a day's closed lunch. The tests that show what a
// benchmark's site does fill theirs with the same rows.

#include "data/tira/LineaTira.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <cstdio>
#include <utility>
#include <vector>

namespace kuz::test {

// Inserts rows of `columnas` values each, `porSentencia` rows per statement.
class InsercionLote
{
public:
    InsercionLote(platform::Db &db, const QString &cabecera, int columnas, int porSentencia = 200)
        : m_db(db)
        , m_cabecera(cabecera)
        , m_columnas(columnas)
        , m_porSentencia(porSentencia)
    { }
    bool fila(const QVariantList &valores)
    {
        m_valores += valores;
        return ++m_filas < m_porSentencia || vacia();
    }
    bool vacia()
    {
        if (m_filas == 0)
            return true;
        const QString marca
            = QStringLiteral("(?") + QStringLiteral(", ?").repeated(m_columnas - 1) + u')';
        QStringList filas;
        for (int i = 0; i < m_filas; ++i)
            filas << marca;
        const bool ok = m_db.exec(m_cabecera + filas.join(u','), m_valores).ok();
        if (!ok)
            std::fprintf(stderr, "%s\n", qPrintable(m_db.lastError().describe()));
        m_valores.clear();
        m_filas = 0;
        return ok;
    }

private:
    platform::Db &m_db;
    QString m_cabecera;
    int m_columnas;
    int m_porSentencia;
    QVariantList m_valores;
    int m_filas = 0;
};

// Departments 1 to `cuantos`, named "Departamento N".
inline bool insertaDepartamentos(platform::Db &db, int cuantos)
{
    bool ok = true;
    for (int d = 1; d <= cuantos && ok; ++d)
        ok = db.exec(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion) "
                                    "VALUES (?, ?)"),
                   { d, QStringLiteral("Departamento %1").arg(d) })
                 .ok();
    return ok;
}

// The open tables of a site: `mesas` tables of 20 lines in department `medido`, 30 tables in
// each other department up to `departamentos`, and in `medido` the table `mesaLarga` of 30
// lines. Line s of table m books product 100 + s of family 1 + s % 9, at 15 to 35 euros.
inline bool insertaMesasAbiertas(
    platform::Db &db, int departamentos, int medido, int mesas, const QString &mesaLarga, QDate dia)
{
    InsercionLote tira(db,
        QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                       "Categoria, Codigo, N_Tiquet, Camarero, Unidades, Importe, Fecha, Hora, "
                       "Edo, IDKuz, Moneda, Tarifa, TipoCargo, nMesaOrden) VALUES "),
        18);
    auto linea = [&](int d, const QString &mesa, int s, int m) {
        return tira.fila({ d, mesa, s, 1 + m % 8, 1 + s % 9, 100 + s, 0, 1 + m % 6, 1 + s % 3,
            platform::Importe::fromUnits(15000 + (s * 37 % 200) * 1000).toVariant(), dia,
            QTime(13, 0).addSecs(m * 60 + s * 20), QStringLiteral("Abierta"), QStringLiteral("1"),
            QStringLiteral("EUR"), QStringLiteral("N"), QStringLiteral("A"), m });
    };
    bool ok = true;
    for (int d = 1; d <= departamentos && ok; ++d) {
        const int cuantas = d == medido ? mesas : 30;
        for (int m = 1; m <= cuantas && ok; ++m)
            for (int s = 1; s <= 20 && ok; ++s)
                ok = linea(d, QString::number(m), s, m);
    }
    for (int s = 1; s <= 30 && ok; ++s)
        ok = linea(medido, mesaLarga, s, mesaLarga.toInt());
    return ok && tira.vacia();
}

// The charge benchmarks' catalogue: products 1 to 20 of family 1, every kind (Tipo p % 4), mixed
// ones 60/40.
inline bool insertaProductosCobro(platform::Db &db)
{
    InsercionLote productos(db,
        QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, "
                       "Por_Comida, Por_Bebida, Por_Otros, PrecioCoste, PrecioLibre) VALUES "),
        9);
    bool ok = true;
    for (int p = 1; p <= 20 && ok; ++p)
        ok = productos.fila({ 1, p, QStringLiteral("Producto %1").arg(p), p % 4, 60, 40, 0,
            platform::Importe::fromUnits(10000 + p * 100).toVariant(), 0 });
    return ok && productos.vacia();
}

// Line s of a charge benchmark's table: its amount and units (the table's total is fixed).
inline platform::Importe importeLineaCobro(int s)
{
    return platform::Importe::fromUnits(15000 + (s * 37 % 200) * 1000);
}
inline int unidadesLineaCobro(int s)
{
    return 1 + s % 3;
}

// Tables "1" to `mesas` of department `dpto`, 20 lines each ("Línea s", product s), ten whole
// tables to a transaction.
inline bool insertaMesasCobro(platform::Db &db, int dpto, int mesas, QDate dia)
{
    for (int desde = 1; desde <= mesas; desde += 10) {
        platform::Transaction t(db);
        InsercionLote tira(db,
            QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                           "Comensales, Categoria, Codigo, N_Tiquet, Camarero, Unidades, "
                           "Importe, Fecha, Hora, Edo, IDKuz, Moneda, Tarifa, TipoCargo, "
                           "nMesaOrden, \"Desc\") VALUES "),
            19);
        bool ok = t.active();
        for (int m = desde; m < desde + 10 && m <= mesas && ok; ++m)
            for (int s = 1; s <= 20 && ok; ++s)
                ok = tira.fila({ dpto, QString::number(m), s, 2, 1, s, 0, 1, unidadesLineaCobro(s),
                    importeLineaCobro(s).toVariant(), dia, QTime(13, 0).addSecs(m * 60 + s * 20),
                    QStringLiteral("Abierta"), QStringLiteral("1"), QStringLiteral("EUR"),
                    QStringLiteral("N"), QStringLiteral("A"), m,
                    QStringLiteral("Línea %1").arg(s) });
        if (!(ok && tira.vacia() && t.commit().ok()))
            return false;
    }
    return true;
}

// Each department's tables as insertaMesasCobro made them (`mesas` of each), stocked again where
// an earlier run charged them, so that every repetition of a benchmark finds its site ready. On
// PostgreSQL the open and closed lines are then vacuumed and their statistics taken, as after the
// first filling. The numbers go on from where the earlier runs left them.
inline bool reponeMesasCobro(
    platform::Db &db, const std::vector<std::pair<int, int>> &dptosMesas, QDate dia)
{
    bool repuestas = false;
    for (const auto &[dpto, mesas] : dptosMesas) {
        const auto n = db.scalar(
            QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = ?"), { dpto });
        if (!n.ok())
            return false;
        if (n->toInt() == mesas * 20)
            continue;
        if (!db.exec(QStringLiteral("DELETE FROM TiraAbierta WHERE Departamento = ?"), { dpto })
                 .ok()
            || !insertaMesasCobro(db, dpto, mesas, dia))
            return false;
        repuestas = true;
    }
    return !repuestas || db.engine() != platform::Engine::PostgreSQL
        || db.exec(QStringLiteral("VACUUM ANALYZE TiraAbierta, Tira")).ok();
}

// The department's next ticket number (-1 when it cannot be read).
inline int siguienteTiquet(platform::Db &db, int dpto)
{
    const auto r = db.scalar(
        QStringLiteral("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = ?"), { dpto });
    return r.ok() ? r->toInt() : -1;
}

// The day so far: a busy lunch already closed in department `dpto` (`tickets` tickets of 20
// lines from number `primero`, each on table `prefijo` + its number), so that Tira is the size a
// site's is when the evening's tables are charged and the planner's statistics say so.
inline bool insertaDiaCerrado(platform::Db &db, int dpto, int tickets, QDate dia, int primero = 1,
    const QString &prefijo = QString())
{
    const int ultimo = primero + tickets - 1;
    for (int ticket = primero; ticket <= ultimo; ticket += 20) {
        platform::Transaction t(db);
        InsercionLote hecho(db,
            QStringLiteral("INSERT INTO Tira (Departamento, Mesa, Secuencia, Categoria, Codigo, "
                           "N_Tiquet, Unidades, Importe, Fecha, Hora, Edo) VALUES "),
            11);
        bool ok = t.active();
        for (int n = ticket; n < ticket + 20 && n <= ultimo && ok; ++n)
            for (int s = 1; s <= 20 && ok; ++s)
                ok = hecho.fila({ dpto, prefijo + QString::number(n), s, 1, s, n, 1,
                    platform::Importe::fromUnits(15000 + s * 1000).toVariant(), dia,
                    QTime(13, 0).addSecs((n - primero + 1) * 5), QStringLiteral("Cobrado") });
        if (!(ok && hecho.vacia() && t.commit().ok()))
            return false;
    }
    return true;
}

} // namespace kuz::test
